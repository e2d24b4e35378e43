// petpeek-show on pictures built from the format documents: the line through
// a pipe, on a disk and at a place, --png's refusals, and each PNG decoded
// here with libpng, its every pixel's colour index against the format's rules.
#include <gtest/gtest.h>

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "cbm/c64_palette.h"
#include "fixtures.h"
#include "run_program.h"

namespace {

class ShowPicture : public testing::Test {
protected:
    void SetUp() override { setenv("LC_ALL", "C", 1); }
    void TearDown() override { unsetenv("LC_ALL"); }
};

struct PictureFile {
    const char *name;
    Bytes bytes;
    const char *line; // the line that names it, before the commands
    bool multicolour;
    unsigned background; // what the pixels of 00 show
    PictureParts parts;
};

Bytes koala_6000(const PictureParts &parts)
{
    return koala_file(parts);
}

// Every format once, the parts' background 6 (blue) and border 14
// (light blue), each line worked out from what the format stores.
std::vector<PictureFile> picture_files()
{
    struct Format {
        const char *name;
        Bytes (*build)(const PictureParts &);
        const char *line;
        bool multicolour;
        unsigned background;
        unsigned screens;
    };
    const Format formats[] = {
        {"pic.koa", koala_6000,
         "Koala Painter picture: 160x200 multicolour, background blue (6), border not stored", true, 6, 1},
        {"pic.art", art_studio_file,
         "Art Studio picture: 320x200 hires, background not stored, border light blue (14)", false, 0, 1},
        {"pic.ocp", advanced_art_studio_file,
         "Advanced Art Studio picture: 160x200 multicolour, background blue (6), border light blue (14)", true, 6, 1},
        {"pic.dd", doodle_file, "Doodle picture: 320x200 hires, background not stored, border not stored", false, 0,
         1},
        {"pic.jj", doodle_packed_file,
         "packed Doodle picture: 320x200 hires, background not stored, border not stored", false, 0, 1},
        {"pic.ami", amica_file, "Amica Paint picture: 160x200 multicolour, background blue (6), border not stored",
         true, 6, 1},
        {"pic.fli", fli_file,
         "FLI Designer picture: 160x200 multicolour, background not stored, shown black, border not stored", true,
         0, 8},
    };
    std::vector<PictureFile> files;
    std::uint8_t seed = 0;
    for (const Format &format : formats) {
        const PictureParts parts = patterned_picture(format.screens, seed += 17);
        files.push_back({format.name, format.build(parts), format.line, format.multicolour, format.background, parts});
    }
    return files;
}

std::string pipe_line(const std::string &line, const std::string &reach)
{
    return line + "; petpeek-show " + reach + " draws it on a terminal, petpeek-show --png " + reach +
           " > picture.png writes it as PNG\n";
}

TEST_F(ShowPicture, EachFormatThroughAPipe)
{
    const ScratchFolder folder;
    std::vector<ShowCase> cases;
    for (const PictureFile &file : picture_files()) {
        folder.write(file.name, file.bytes);
        cases.push_back({{file.name}, pipe_line(file.line, file.name), "", 0});
        // The bytes decide, whatever the name.
        const std::string other = std::string("copy of ") + file.name + ".prg";
        folder.write(other, file.bytes);
        cases.push_back({{other}, pipe_line(file.line, "'" + other + "'"), "", 0});
        cases.push_back({{"--preview", file.name}, pipe_line(file.line, file.name), "", 0});
    }
    expect_cases(cases);
}

// On a disk: the picture's line under its name, with the entry that shows
// it alone; at a place, the place.
TEST_F(ShowPicture, OnADiskAndAtAPlace)
{
    const ScratchFolder folder;
    const PictureFile koala = picture_files()[0];
    // 10,003 bytes: 40 blocks of 254, the last of 97.
    std::vector<std::pair<int, int>> chain;
    for (int sector = 0; sector < 40; ++sector)
        chain.push_back({1 + sector / 40, sector % 40});
    D64Builder disk(Drive::D81);
    disk.header("PICTURES", "01", "3D")
        .entry(40, 3, 0, 0x82, "PIC", 40)
        .start(40, 3, 0, 1, 0)
        .chain(chain, koala.bytes)
        .entry(40, 3, 1, 0x81, "NOTES", 1)
        .start(40, 3, 1, 41, 7)
        .chain({{41, 7}}, text_bytes("HELLO\r"));
    folder.write("pictures.d81", disk.bytes);
    const std::string line = pipe_line(koala.line, "--entry 1 pictures.d81");
    expect_cases({
        {{"pictures.d81", "PIC"}, "PIC:\n" + line, "", 0},
        {{"--entry", "1", "pictures.d81"}, "PIC:\n" + line, "", 0},
        {{"pictures.d81::PIC"}, "PIC:\n" + pipe_line(koala.line, "pictures.d81::PIC"), "", 0},
    });
}

// A PNG read with libpng: its size, bit depth, type, palette and each
// pixel's index. Plain data for setjmp: no destructor between it and a
// longjmp.
struct DecodedPng {
    bool read;
    png_uint_32 width, height;
    int bit_depth, colour_type;
    int palette_count;
    png_color palette[256];
    std::vector<std::uint8_t> pixels; // one byte an index
};

struct PngSource {
    const Bytes *bytes;
    std::size_t at;
};

void read_from(png_structp png, png_bytep data, png_size_t length)
{
    PngSource &source = *static_cast<PngSource *>(png_get_io_ptr(png));
    if (source.at + length > source.bytes->size())
        png_error(png, "past the end");
    std::memcpy(data, source.bytes->data() + source.at, length);
    source.at += length;
}

void decode_png(const Bytes &bytes, DecodedPng &decoded)
{
    decoded.read = false;
    decoded.pixels.assign(320 * 200, 0xFF);
    std::vector<png_bytep> rows(200);
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = decoded.pixels.data() + y * 320;
    PngSource source{&bytes, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return;
    }
    png_set_read_fn(png, &source, read_from);
    png_read_info(png, info);
    decoded.width = png_get_image_width(png, info);
    decoded.height = png_get_image_height(png, info);
    decoded.bit_depth = png_get_bit_depth(png, info);
    decoded.colour_type = png_get_color_type(png, info);
    png_colorp palette = nullptr;
    decoded.palette_count = 0;
    png_get_PLTE(png, info, &palette, &decoded.palette_count);
    for (int i = 0; i < decoded.palette_count && i < 256; ++i)
        decoded.palette[i] = palette[i];
    if (decoded.width != 320 || decoded.height != 200) {
        png_destroy_read_struct(&png, &info, nullptr);
        return;
    }
    // One byte an index, however many bits the file packs them in.
    png_set_packing(png);
    png_read_update_info(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    decoded.read = true;
}

TEST_F(ShowPicture, PngOfEachFormatPixelByPixel)
{
    const ScratchFolder folder;
    for (const PictureFile &file : picture_files()) {
        folder.write(file.name, file.bytes);
        const RunResult run = run_petpeek({"--png", file.name});
        ASSERT_EQ(run.status, 0) << file.name << ": " << run.err;
        EXPECT_EQ(run.err, "") << file.name;
        const Bytes png(run.out.begin(), run.out.end());
        DecodedPng decoded;
        decode_png(png, decoded);
        ASSERT_TRUE(decoded.read) << file.name;
        EXPECT_EQ(decoded.colour_type, PNG_COLOR_TYPE_PALETTE) << file.name;
        // Pepto's colours, by the C64's colour numbers.
        ASSERT_EQ(decoded.palette_count, 16) << file.name;
        for (unsigned c = 0; c < 16; ++c) {
            EXPECT_EQ(decoded.palette[c].red, c64_palette[c].red) << c;
            EXPECT_EQ(decoded.palette[c].green, c64_palette[c].green) << c;
            EXPECT_EQ(decoded.palette[c].blue, c64_palette[c].blue) << c;
        }
        unsigned wrong = 0;
        for (unsigned y = 0; y < 200; ++y) {
            for (unsigned x = 0; x < 320; ++x) {
                const unsigned want = picture_colour(file.parts, file.multicolour, file.background, x, y);
                const unsigned got = decoded.pixels[y * 320 + x];
                if (got != want && wrong++ < 5)
                    ADD_FAILURE() << file.name << ": pixel " << x << "," << y << " is " << got << ", not " << want;
            }
        }
        // The same picture gives the same bytes.
        EXPECT_EQ(run_petpeek({"--png", file.name}).out, run.out) << file.name;
    }
}

// --png from a disk's entry, by name and at a place gives the file's own
// PNG.
TEST_F(ShowPicture, PngFromADiskAndAPlace)
{
    const ScratchFolder folder;
    const PictureFile koala = picture_files()[0];
    folder.write("pic.koa", koala.bytes);
    std::vector<std::pair<int, int>> chain;
    for (int sector = 0; sector < 40; ++sector)
        chain.push_back({1, sector});
    D64Builder disk(Drive::D81);
    disk.header("PICTURES", "01", "3D").entry(40, 3, 0, 0x82, "PIC", 40).start(40, 3, 0, 1, 0).chain(chain, koala.bytes);
    folder.write("pictures.d81", disk.bytes);
    const std::string png = run_petpeek({"--png", "pic.koa"}).out;
    ASSERT_FALSE(png.empty());
    expect_cases({
        {{"--png", "--entry", "1", "pictures.d81"}, png, "", 0},
        {{"--png", "pictures.d81", "PIC"}, png, "", 0},
        {{"--png", "pictures.d81::PIC"}, png, "", 0},
    });
}

// What --png refuses, one line each on standard error, status 1: bytes
// of no picture (by the name's claim or not), files that are missing, an
// entry of text, and the options it does not go with.
TEST_F(ShowPicture, PngRefusals)
{
    const ScratchFolder folder;
    folder.write("code.prg", hex("00 C0 A9 00 60"));
    folder.write("fake.koa", Bytes(10003, 0x00));
    D64Builder disk(Drive::D81);
    disk.header("PICTURES", "01", "3D")
        .entry(40, 3, 0, 0x81, "NOTES", 1)
        .start(40, 3, 0, 41, 7)
        .chain({{41, 7}}, text_bytes("HELLO\r"));
    folder.write("notes.d81", disk.bytes);
    const std::string not_one = ": not a picture that petpeek-show reads (Koala Painter, Art Studio, Advanced Art "
                                "Studio, Doodle, Amica Paint, FLI Designer)\n";
    expect_cases({
        {{"--png", "code.prg"}, "", "code.prg" + not_one, 1},
        {{"--png", "fake.koa"}, "", "fake.koa" + not_one, 1},
        {{"--png", "missing.koa"}, "", "missing.koa: No such file or directory\n", 1},
        {{"--png", "--entry", "1", "notes.d81"}, "", "notes.d81" + not_one, 1},
        {{"--png", "notes.d81", "NOTES"}, "", "notes.d81" + not_one, 1},
        {{"--png", "--preview", "code.prg"}, "", "petpeek-show: --png does not go with --preview\n", 2},
        {{"--png", "--textconv", "code.prg"}, "", "petpeek-show: --png does not go with --textconv\n", 2},
        {{"--png", "--bytes", "--entry", "1", "notes.d81"}, "", "petpeek-show: --png and --bytes do not go together\n",
         2},
        {{"--png", "notes.d81", "A", "B"}, "", "petpeek-show: --png writes one picture: one NAME or --entry N\n", 2},
    });
}

} // namespace
