// petpeek for the web page: petpeek's own run, with the stored fields of a
// report as bytes or in the UTF-8 display form, or both from one run, as
// the page asks for them, and petpeek-show's on a disk or a tape, whose
// files it lists and reads.
// Archives are web/archive_engine.cpp's, a module of its own, so that the
// instance that each run makes holds no libarchive.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <emscripten/emscripten.h>

#include "cbm/c64_palette.h"
#include "cbm/report_output.h"
#include "cli/detect_file_kind.h"
#include "cli/run.h"
#include "rules/archive_rules.h"
#include "formats/c64_picture.h"
#include "notes/outside_text.h"
#include "show/read_limited.h"
#include "show/show_held_file.h"
#include "contents/image_contents.h"
#include "show/page_listing.h"
#include "show/show_disk_command.h"
#include "show/show_image.h"
#include "show/show_picture.h"
#include "page_facts.h"

// The page takes the exact bytes that Copy and Save hand on from standard
// output, and, when a file's kind stores fields as raw bytes, the same
// report in the form that a terminal shows in a UTF-8 locale, which is
// what it displays: from the same run, written to a second stream that
// the page opened (shown_descriptor). A disk's file alone it asks for in
// the display form on standard output.
static DisplayForm page_form = DISPLAY_BYTES;
static int shown_descriptor = -1;

extern "C" EMSCRIPTEN_KEEPALIVE void petpeek_page_show_display_form()
{
    page_form = DISPLAY_UTF8;
}

extern "C" EMSCRIPTEN_KEEPALIVE void petpeek_page_shown_to(int descriptor)
{
    shown_descriptor = descriptor;
}

// The C64's other character set, lower and upper case, which the page
// offers for disks written for it.
static CharacterSet page_set = CHARSET_UPPER_GRAPHICS;

extern "C" EMSCRIPTEN_KEEPALIVE void petpeek_page_lower_upper_set()
{
    page_set = CHARSET_LOWER_UPPER;
}

// The same form for the names that the page shows, one character a byte.
extern "C" EMSCRIPTEN_KEEPALIVE std::uint32_t petpeek_page_display_code_point(std::uint8_t byte)
{
    return display_code_point(byte);
}

// How the page opens a file of this name: as an archive, a gzipped C64
// file or as it is (NameClaim), by the one table.
extern "C" EMSCRIPTEN_KEEPALIVE int petpeek_page_name_claim(const char *name)
{
    return name_claim(name, std::strlen(name));
}

// The file's bytes, copied into the engine's memory once, where the page
// asks for room for them (petpeek_page_file_room): the recognition, a
// disk's file and the run of the bare file or of a disk's command line
// read them there. Read again from the file system, they would be a
// second copy of a 16 MiB tape in the instance's memory, and one read by
// doubling its room a third, which a run's instance never gives back.
static std::vector<std::uint8_t> page_file;
static std::string page_file_name;
static bool page_file_given = false;

extern "C" EMSCRIPTEN_KEEPALIVE std::uint8_t *petpeek_page_file_room(const char *file_name, std::int32_t size)
{
    page_file_name = file_name;
    page_file.assign(static_cast<std::size_t>(std::max<std::int32_t>(size, 0)), 0);
    page_file_given = true;
    return page_file.data();
}

// The file's bytes for the run: the page's own, moved out of their room,
// when the run names that file; else read from the file system, within
// petpeek-show's limit. False, with errno set, when it cannot be read.
static bool run_file_bytes(const char *image, std::vector<std::uint8_t> &bytes)
{
    if (page_file_given && page_file_name == image) {
        bytes = std::move(page_file);
        page_file_given = false;
        return true;
    }
    const int descriptor = open(image, O_RDONLY);
    struct stat status;
    const bool read = descriptor >= 0 && fstat(descriptor, &status) == 0 &&
                      read_limited(descriptor, status.st_size, INT32_MAX, bytes) &&
                      bytes.size() <= static_cast<std::size_t>(INT32_MAX);
    if (descriptor >= 0) {
        const int error = errno;
        close(descriptor);
        errno = error;
    }
    return read;
}

// What the exports below hand the page, kept until the next call and read
// from petpeek_page_disk_handed.
static std::vector<std::uint8_t> disk_handed;

static void hand_number(std::uint32_t number)
{
    for (int shift = 0; shift < 32; shift += 8)
        disk_handed.push_back(static_cast<std::uint8_t>(number >> shift));
}

static void hand_piece(const std::string &text)
{
    hand_number(static_cast<std::uint32_t>(text.size()));
    disk_handed.insert(disk_handed.end(), text.begin(), text.end());
}

// What the file is, recognised once (recognise_file): the page's name of
// its kind (page_kind_name), for the file list and for knowing whether its
// report can hold stored fields at all, and the files of a disk or a tape
// that petpeek-show opens, for the page's list of them. The block's
// length, -1 for no bytes; its layout, which web/worker.js's inspect reads
// and must match: little-endian 32-bit numbers, a piece being its length
// and then its bytes; the kind's name, whether the file holds files (0 or
// 1), and if it does the count of files, then for each whether it has
// data, the name shown and the name its bytes are saved under
// (ListedFile).
extern "C" EMSCRIPTEN_KEEPALIVE std::int32_t petpeek_page_inspect(const char *file_name, const std::uint8_t *bytes,
                                                                 std::int32_t size)
{
    if (size < 0)
        return -1;
    const FileImage image{bytes, size};
    const FileNature nature = recognise_file(file_name, image);
    disk_handed.clear();
    // BASIC of another machine, which petpeek-show lists, is BASIC.
    BasicDialect dialect;
    hand_piece(!nature.holds_files && shown_as_basic(nature.kind, image, dialect) ? petpeek_page_kind_name(KIND_BASIC)
                                                                                  : page_kind_name(nature));
    ImageContents contents;
    hand_number(open_contents(image, nature, contents));
    if (contents.nature.holds_files) {
        const std::vector<ListedFile> files = listed_files(contents);
        hand_number(static_cast<std::uint32_t>(files.size()));
        for (const ListedFile &file : files) {
            hand_number(file.has_data);
            hand_piece(file.shown);
            hand_piece(file.save_name);
        }
    }
    return static_cast<std::int32_t>(disk_handed.size());
}

// The bytes of the file at index (from 0) that petpeek-show --bytes
// --entry writes (index + 1), for Save; their count, or -1.
extern "C" EMSCRIPTEN_KEEPALIVE std::int32_t petpeek_page_disk_file_bytes(const char *file_name,
                                                                         const std::uint8_t *bytes,
                                                                         std::int32_t size, std::int32_t index)
{
    if (size < 0 || index < 0 ||
        !image_file_bytes(file_name, bytes, static_cast<std::size_t>(size), static_cast<std::size_t>(index),
                          disk_handed))
        return -1;
    return static_cast<std::int32_t>(disk_handed.size());
}

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t *petpeek_page_disk_handed()
{
    return disk_handed.data();
}

// A picture's pixels for its panel's canvas: 320 by 200 colour numbers,
// a byte each, row by row, as petpeek-show --png writes them; kept until
// the next call and read from petpeek_page_picture_pixels.
static std::vector<std::uint8_t> picture_handed;

// 1 when the bytes under that name are a picture (its pixels handed), 0
// when they are none.
extern "C" EMSCRIPTEN_KEEPALIVE std::int32_t petpeek_page_picture(const char *file_name, const std::uint8_t *bytes,
                                                                 std::int32_t size)
{
    C64Picture picture;
    if (size < 0 || !read_c64_picture(file_name, FileImage{bytes, size}, picture))
        return 0;
    picture_handed.assign(picture_width * picture_height, 0);
    for (unsigned y = 0; y < picture_height; ++y)
        for (unsigned x = 0; x < picture_width; ++x)
            picture_handed[y * picture_width + x] = static_cast<std::uint8_t>(picture_pixel(picture, x, y));
    return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t *petpeek_page_picture_pixels()
{
    return picture_handed.data();
}

// Pepto's palette (c64_palette), red, green and blue of each colour number.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t *petpeek_page_palette()
{
    static std::uint8_t rgb[c64_colour_count * 3];
    for (unsigned c = 0; c < c64_colour_count; ++c) {
        rgb[c * 3] = c64_palette[c].red;
        rgb[c * 3 + 1] = c64_palette[c].green;
        rgb[c * 3 + 2] = c64_palette[c].blue;
    }
    return rgb;
}

// A picture that the page runs in automatic mode gets petpeek-show's line,
// as through a pipe in a UTF-8 locale, in both forms: petpeek would
// disassemble it. True when the file was one.
static bool show_picture_file(const char *name, const ReportOutput &out, const ReportOutput *shown)
{
    std::vector<std::uint8_t> bytes;
    if (!run_file_bytes(name, bytes))
        return false;
    const FileImage image{bytes.data(), static_cast<std::int32_t>(bytes.size())};
    const std::string reach = outside_text(shell_word(name, DISPLAY_UTF8), DISPLAY_UTF8);
    if (!show_picture_report(out, name, image, reach))
        return false;
    if (shown)
        show_picture_report(*shown, name, image, reach);
    return true;
}

int main(int argc, char **argv)
{
    // What the page read before the run is in its hands already.
    std::vector<std::uint8_t>().swap(disk_handed);
    // The page takes the report when the run ends: stdio's buffer writes
    // it, not a call for each line.
    const ReportOutput out = file_output(stdout, page_form, false, page_set);
    std::FILE *shown_stream = shown_descriptor >= 0 ? fdopen(shown_descriptor, "w") : nullptr;
    const ReportOutput shown = file_output(shown_stream, DISPLAY_UTF8, false, page_set);
    // A disk or a tape gets petpeek-show's report: the directory, then
    // each file's report, or one file's alone for --entry N. petpeek's
    // own would be the directory alone, or for a D81 megabytes of
    // disassembly.
    OptionWords words;
    DiskCommand command;
    std::string problem;
    const bool read_words = read_options(show_option_table, argc, argv, words, problem);
    const bool asks = read_words && read_disk_command(words, command, problem);
    // The bare file: its whole report when it holds files (a disk, a tape,
    // a Lynx archive under any name), or a listing in its dialect for BASIC
    // of another machine, found by reading it once; petpeek's own run
    // otherwise.
    bool bare = read_words && !asks && problem.empty() && words.operands.size() == 1;
    for (std::size_t option = 0; bare && option < SHOW_OPTION_COUNT; ++option)
        bare = !words.given(option);
    if (asks || bare) {
        // The page's files are regular ones of its own file system.
        const char *image = asks ? command.image.c_str() : words.operands[0].c_str();
        std::vector<std::uint8_t> bytes;
        const bool read = run_file_bytes(image, bytes);
        if (!read && asks) {
            std::fprintf(stderr, "%s: %s\n", image, std::strerror(errno));
            return 1;
        }
        // The page asks for the second form only of a disk or a tape that
        // opens: its report again writes nothing to standard error. The
        // exact report reaches the page whole before the shown form
        // starts, which the page's bound may end.
        if (asks) {
            const int status = run_disk_command(out, command, bytes);
            if (shown_stream) {
                std::fflush(stdout);
                run_disk_command(shown, command, bytes);
                std::fclose(shown_stream);
            }
            return status;
        }
        const FileImage file{bytes.data(), static_cast<std::int32_t>(bytes.size())};
        const FileNature nature = read && !bytes.empty() ? recognise_file(image, file) : FileNature{};
        ImageContents contents;
        if (read && !bytes.empty() && open_contents(file, nature, contents)) {
            // Its pictures' lines name the entry that shows each, as
            // petpeek-show's do in a UTF-8 locale.
            contents.reach_image = outside_text(shell_word(image, DISPLAY_UTF8), DISPLAY_UTF8);
            const int status = show_image_report(out, contents);
            if (shown_stream) {
                std::fflush(stdout);
                show_image_report(shown, contents);
                std::fclose(shown_stream);
            }
            return status;
        }
        BasicDialect dialect;
        if (read && !bytes.empty() && shown_as_basic(nature.kind, file, dialect)) {
            show_program(out, nature.kind, file);
            flush_output(out);
            if (shown_stream) {
                show_program(shown, nature.kind, file);
                flush_output(shown);
                std::fclose(shown_stream);
            }
            return 0;
        }
    }
    if (argc == 2 && argv[1][0] != '-' && show_picture_file(argv[1], out, shown_stream ? &shown : nullptr)) {
        if (shown_stream)
            std::fclose(shown_stream);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // petpeek's own run reads the file itself: the room of the page's
    // copy goes back to the heap first, for that read to take.
    std::vector<std::uint8_t>().swap(page_file);
    page_file_given = false;
    const int status = run_petpeek(argc, argv, VIEW_C64, out, shown_stream ? &shown : nullptr);
    if (shown_stream)
        std::fclose(shown_stream);
    return status;
}
