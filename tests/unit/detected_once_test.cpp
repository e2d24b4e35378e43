// Kind detection runs once a file: for an image once, and once for each
// program on it, in petpeek-show's report, the page's listing and the
// catalogue's records. The test counts detect_file_kind's calls through
// the linker's --wrap, which every call from another object file takes.
#include <gtest/gtest.h>

#include "cli/detect_file_kind.h"
#include "fixtures.h"
#include "show/page_listing.h"
#include "show/show_report.h"
#ifdef PETPEEK_CATALOG
#include "catalog/catalog_entry.h"
#endif

namespace {
int detections = 0;
}

// detect_file_kind(const char *, const FileImage &), by its mangled name.
extern "C" FileKind __real__Z16detect_file_kindPKcRK9FileImage(const char *name, const FileImage &image);
extern "C" FileKind __wrap__Z16detect_file_kindPKcRK9FileImage(const char *name, const FileImage &image)
{
    ++detections;
    return __real__Z16detect_file_kindPKcRK9FileImage(name, image);
}

namespace {

const Bytes basic_program = hex("01 08 0C 08 0A 00 99 20 22 48 49 22 00 00 00");
const Bytes code = hex("00 C0 A9 01 8D 20 D0 60");

// A disk of each drive that petpeek-show opens (a 1541's, which petpeek
// lists too, and a 1581's, which only the disk reader lists), with two
// programs, a SEQ file and a REL file: SEQ and REL are read by their
// type, without detection.
struct Case {
    Drive drive;
    const char *name;
    int track;
};
const Case cases[] = {{Drive::D64_35, "once.d64", 18}, {Drive::D81, "once.d81", 40}};

Bytes disk_of(const Case &c)
{
    D64Builder disk(c.drive);
    const int directory = c.track == 18 ? 1 : 3;
    disk.header("ONCE", "01", "2A")
        .entry(c.track, directory, 0, 0x82, "HELLO", 1)
        .start(c.track, directory, 0, 1, 0)
        .chain({{1, 0}}, basic_program)
        .entry(c.track, directory, 1, 0x82, "CODE", 1)
        .start(c.track, directory, 1, 1, 1)
        .chain({{1, 1}}, code)
        .entry(c.track, directory, 2, 0x81, "TEXT", 1)
        .start(c.track, directory, 2, 1, 2)
        .chain({{1, 2}}, text_bytes("HI\r"))
        .entry(c.track, directory, 3, 0x84, "RECORDS", 1)
        .start(c.track, directory, 3, 1, 3, 10)
        .chain({{1, 3}}, text_bytes("ONE\rTWO\r"));
    return disk.bytes;
}

TEST(DetectedOnce, PetpeekShowsAnImageAndEachProgramOnIt)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes disk = disk_of(c);
        const ReportOrigin origin{c.name, c.name, true, false, c.name};
        std::string report;
        detections = 0;
        EXPECT_EQ(show_report(text_output(report, DISPLAY_UTF8), origin, disk.data(), disk.size(), false), 0);
        EXPECT_NE(report.find("HELLO:\n10 PRINT \"HI\""), std::string::npos) << report;
        EXPECT_EQ(detections, 3);
    }
    std::string report;
    detections = 0;
    const ReportOrigin origin{"hello.prg", "hello.prg", true, false, "hello.prg"};
    show_report(text_output(report, DISPLAY_UTF8), origin, basic_program.data(), basic_program.size(), true);
    EXPECT_EQ(report, "10 PRINT \"HI\"\n");
    EXPECT_EQ(detections, 1);
}

TEST(DetectedOnce, ThePageListsAnImageAfterOneDetection)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes disk = disk_of(c);
        std::vector<ListedFile> files;
        detections = 0;
        ASSERT_TRUE(list_image_files(c.name, disk.data(), disk.size(), files));
        EXPECT_EQ(files.size(), 4u);
        EXPECT_EQ(detections, 1);
    }
}

#ifdef PETPEEK_CATALOG
TEST(DetectedOnce, TheCatalogueRecordsAnImageAndEachProgramOnIt)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes disk = disk_of(c);
        detections = 0;
        const std::vector<CatalogEntry> entries = entries_of_bytes(c.name, "", disk.data(), disk.size());
        ASSERT_EQ(entries.size(), 5u);
        EXPECT_EQ(entries[1].kind, CATALOG_BASIC);
        EXPECT_EQ(entries[2].kind, CATALOG_CODE);
        EXPECT_EQ(entries[3].kind, CATALOG_SEQ);
        EXPECT_EQ(entries[4].kind, CATALOG_REL);
        EXPECT_EQ(detections, 3);
    }
}
#endif

} // namespace
