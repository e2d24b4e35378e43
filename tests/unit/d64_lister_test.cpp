// The D64 directory lister: block geometry, the report's columns, the
// free count, and directory chains that loop or leave the image.
#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "fixtures.h"
#include "worked_examples.h"
#include "viewers/d64_lister.h"

static std::string directory(const Bytes &bytes, ListingView view = VIEW_STORED)
{
    return report_of([view](const ReportOutput &out, const FileImage &image) { list_d64_directory(out, image, view); }, bytes);
}

TEST(D64BlockOffset, ZonesAndLimits)
{
    struct Case {
        unsigned track, sector;
        std::int32_t offset;
    };
    const Case cases[] = {
        {1, 0, 0},          {1, 20, 20 * 256},   {1, 21, -1},         {2, 0, 21 * 256},
        {17, 20, 356 * 256}, {18, 0, 357 * 256}, {18, 1, 358 * 256},  {18, 18, 375 * 256},
        {18, 19, -1},        {19, 0, 376 * 256}, {24, 18, 489 * 256}, {25, 0, 490 * 256},
        {25, 17, 507 * 256}, {25, 18, -1},       {30, 17, 597 * 256}, {31, 0, 598 * 256},
        {31, 16, 614 * 256}, {31, 17, -1},       {35, 16, 682 * 256}, {36, 0, 683 * 256},
        {40, 16, 767 * 256}, {40, 17, -1},       {0, 0, -1},          {41, 0, -1},
        {255, 255, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(d64_block_offset(c.track, c.sector), c.offset) << c.track << "/" << c.sector;
}

TEST(D64Lister, WorkedExampleInEveryGeometry)
{
    EXPECT_EQ(worked_disk(35, false).size(), 174848u);
    EXPECT_EQ(worked_disk(35, true).size(), 175531u);
    EXPECT_EQ(worked_disk(40, false).size(), 196608u);
    EXPECT_EQ(worked_disk(40, true).size(), 197376u);
    for (int tracks : {35, 40})
        for (bool errors : {false, true})
            EXPECT_EQ(directory(worked_disk(tracks, errors)), worked_disk_report)
                << tracks << " tracks, error bytes " << errors;
}

TEST(D64Lister, EmptyDirectory)
{
    D64Builder disk;
    disk.header("EMPTY", "AB", "2A");
    EXPECT_EQ(directory(disk.bytes), "0 \"EMPTY           \" AB 2A\n664 BLOCKS FREE.\n");
}

TEST(D64Lister, EntryColumns)
{
    D64Builder disk;
    disk.header("", "00", "2A")
        .entry(18, 1, 0, 0x82, "SIXTEEN CHARS!!!", 1)
        .entry(18, 1, 1, 0x82, Bytes(16, 0xA0), 0)
        .entry(18, 1, 2, 0x82, hex("41 A0 42"), 65535)
        .entry(18, 1, 3, 0x80, "GONE", 3)
        .entry(18, 1, 4, 0xC4, "LOCKED", 4)
        .entry(18, 1, 5, 0x01, "OPEN", 7)
        .entry(18, 1, 6, 0x85, "ODD", 9)
        .entry(18, 1, 7, 0x82, hex("AB C0 C2 EB 00 7F"), 2);
    EXPECT_EQ(directory(disk.bytes),
              "0 \"                \" 00 2A\n"
              "1    \"SIXTEEN CHARS!!!\" PRG\n"
              "0    \"\"                 PRG\n"
              "65535\"A\xA0" "B\"              PRG\n"
              "3    \"GONE\"             DEL\n"
              "4    \"LOCKED\"           REL<\n"
              "7    \"OPEN\"             ???\n"
              "9    \"ODD\"              ???\n"
              "2    \"+-|@@@\"           PRG\n"
              // Counted: 1 + 0 + 65535 + 3 + 4 + 2 = 65545, more than 664.
              "0 BLOCKS FREE.\n");
}

TEST(D64Lister, EmptyEntriesAreNeitherShownNorCounted)
{
    D64Builder disk;
    disk.header("X", "01", "2A").entry(18, 1, 0, 0x82, "A", 1).entry(18, 1, 1, 0x82, "HIDDEN", 100);
    disk.bytes[disk.block_start(18, 1) + 32 + 5] = 0x00;
    disk.entry(18, 1, 7, 0x82, "LAST", 2);
    EXPECT_EQ(directory(disk.bytes),
              "0 \"X               \" 01 2A\n"
              "1    \"A\"                PRG\n"
              "2    \"LAST\"             PRG\n"
              "661 BLOCKS FREE.\n");
}

TEST(D64Lister, ChainAcrossZones)
{
    // The chain visits one block in each zone; the 40-track image also
    // reaches track 36.
    D64Builder disk(40);
    disk.header("CHAIN", "01", "2A")
        .link(18, 1, 19, 0).entry(18, 1, 0, 0x82, "T18", 1)
        .link(19, 0, 25, 0).entry(19, 0, 0, 0x82, "T19", 1)
        .link(25, 0, 31, 0).entry(25, 0, 0, 0x82, "T25", 1)
        .link(31, 0, 36, 16).entry(31, 0, 0, 0x82, "T31", 1)
        .link(36, 16, 0, 0).entry(36, 16, 0, 0x82, "T36", 1)
        .entry(1, 0, 0, 0x82, "NOT LISTED", 1);
    EXPECT_EQ(directory(disk.bytes),
              "0 \"CHAIN           \" 01 2A\n"
              "1    \"T18\"              PRG\n"
              "1    \"T19\"              PRG\n"
              "1    \"T25\"              PRG\n"
              "1    \"T31\"              PRG\n"
              "1    \"T36\"              PRG\n"
              "659 BLOCKS FREE.\n");
}

static const char one_entry_report[] =
    "0 \"LOOP            \" 01 2A\n"
    "1    \"A\"                PRG\n"
    "663 BLOCKS FREE.\n";

TEST(D64Lister, LinksThatEndTheWalk)
{
    struct Case {
        int track, sector;
    };
    // No such sector, no such track, track 0 with any sector, and (in a
    // 35-track image) a track past the end of the data.
    const Case ends[] = {{18, 19}, {41, 0}, {0, 1}, {0, 255}, {36, 0}, {40, 16}};
    for (const Case &c : ends) {
        D64Builder disk(35, true);
        disk.header("LOOP", "01", "2A").link(18, 1, c.track, c.sector).entry(18, 1, 0, 0x82, "A", 1);
        EXPECT_EQ(directory(disk.bytes), one_entry_report) << c.track << "/" << c.sector;
    }
}

TEST(D64Lister, LoopingChainsEnd)
{
    D64Builder self;
    self.header("LOOP", "01", "2A").link(18, 1, 18, 1).entry(18, 1, 0, 0x82, "A", 1);
    EXPECT_EQ(directory(self.bytes), one_entry_report);

    D64Builder ring;
    ring.header("RING", "01", "2A")
        .link(18, 1, 18, 4).entry(18, 1, 0, 0x82, "ONE", 1)
        .link(18, 4, 18, 7).entry(18, 4, 0, 0x82, "TWO", 1)
        .link(18, 7, 18, 4).entry(18, 7, 0, 0x82, "THREE", 1);
    EXPECT_EQ(directory(ring.bytes),
              "0 \"RING            \" 01 2A\n"
              "1    \"ONE\"              PRG\n"
              "1    \"TWO\"              PRG\n"
              "1    \"THREE\"            PRG\n"
              "661 BLOCKS FREE.\n");
}

TEST(D64Lister, LongDirectoryIsNotCutShort)
{
    // Every block of tracks 1 to 17 in one chain, then back to the first:
    // 357 directory blocks are all listed before the loop ends the walk.
    D64Builder disk;
    disk.header("LONG", "01", "2A").link(18, 1, 1, 0);
    std::string expected = "0 \"LONG            \" 01 2A\n";
    for (int block = 0; block < 357; ++block) {
        const int track = 1 + block / 21;
        const int sector = block % 21;
        const int next = block + 1;
        if (next < 357)
            disk.link(track, sector, 1 + next / 21, next % 21);
        else
            disk.link(track, sector, 1, 0);
        const std::string name = 'F' + std::to_string(block);
        disk.entry(track, sector, 0, 0x81, name, 0);
        expected.append("0    \"").append(name).append("\"").append(17 - name.size(), ' ').append("SEQ\n");
    }
    expected += "664 BLOCKS FREE.\n";
    EXPECT_EQ(directory(disk.bytes), expected);
}

// The C64's view: the free blocks as the BAM counts them (tracks 1 to 35,
// track 18 left out, whatever the entries say), and no scratched entry.
TEST(D64Lister, C64View)
{
    // A BAM with a count unlike 664 less the entries: 10 free on track 1,
    // 3 on track 17, 19 on track 18 (the directory's, not counted) and 17
    // on track 35: 30, where the stored view says 664 - 5 = 659.
    D64Builder bam;
    bam.header("BAM", "01", "2A").entry(18, 1, 0, 0x82, "HELLO", 5)
        .bam_free(1, 10).bam_free(17, 3).bam_free(18, 19).bam_free(35, 17);
    const std::string header = "0 \"BAM             \" 01 2A\n";
    const std::string hello = "5    \"HELLO\"            PRG\n";
    EXPECT_EQ(directory(bam.bytes, VIEW_C64), header + hello + "30 BLOCKS FREE.\n");
    EXPECT_EQ(directory(bam.bytes), header + hello + "659 BLOCKS FREE.\n");

    // A scratched entry with its name still there is not listed; a DEL
    // entry (0x80) and an unknown type are, as the C64 lists them.
    D64Builder scratched;
    scratched.header("BAM", "01", "2A").entry(18, 1, 0, 0x00, "OLD", 10).entry(18, 1, 1, 0x82, "HELLO", 5)
        .entry(18, 1, 2, 0x80, "GONE", 1).entry(18, 1, 3, 0x85, "ODD", 2).bam_free(2, 21);
    const std::string rest = hello + "1    \"GONE\"             DEL\n2    \"ODD\"              ???\n";
    EXPECT_EQ(directory(scratched.bytes, VIEW_C64), header + rest + "21 BLOCKS FREE.\n");
    EXPECT_EQ(directory(scratched.bytes), header + "10   \"OLD\"              SCR\n" + rest + "658 BLOCKS FREE.\n");

    // The worked disk carries the BAM a 1541 wrote for it: the same count,
    // without the scratched OLD.
    std::string worked = worked_disk_report;
    worked.erase(worked.find("10   \"OLD\""), std::string("10   \"OLD\"              SCR\n").size());
    for (int tracks : {35, 40})
        EXPECT_EQ(directory(worked_disk(tracks, tracks == 40), VIEW_C64), worked) << tracks;

    // On 40 tracks, with and without error bytes, the count still covers
    // tracks 1 to 35: the free sectors of tracks 36 to 40 are not counted.
    for (bool errors : {false, true}) {
        D64Builder forty(40, errors);
        forty.header("BAM", "01", "2A").entry(18, 1, 0, 0x82, "HELLO", 5).bam_free(34, 17).bam_free(35, 16);
        for (int track = 36; track <= 40; ++track)
            forty.bam_free(track, 17);
        EXPECT_EQ(directory(forty.bytes, VIEW_C64), header + hello + "33 BLOCKS FREE.\n") << errors;
    }
}
