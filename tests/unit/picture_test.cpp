// The picture parser on files laid out by the fixtures from the format
// documents: each pixel against the colour that the VIC-II's rules give
// it from the parts, and files of a picture's size or address that are not.
#include <gtest/gtest.h>

#include <string>

#include "fixtures.h"
#include "formats/c64_picture.h"

static unsigned expected_pixel(const PictureParts &parts, bool multicolour, unsigned background, unsigned x,
                               unsigned y)
{
    return picture_colour(parts, multicolour, background, x, y);
}

struct PictureCase {
    const char *name;
    Bytes file;
    PictureFormat format;
    bool multicolour;
    int background; // as stored; -1 for none
    int border;
    unsigned shown_background; // what the pixels of bits 00 show
    PictureParts parts;
};

static PictureCase picture_case(const char *name, Bytes (*build)(const PictureParts &), PictureFormat format,
                                bool multicolour, int background, int border, unsigned screens)
{
    const PictureParts parts = patterned_picture(screens, static_cast<std::uint8_t>(format * 29));
    const unsigned shown = background < 0 ? 0 : static_cast<unsigned>(background);
    return {name, build(parts), format, multicolour, background, border, shown, parts};
}

static Bytes koala_at_6000(const PictureParts &parts)
{
    return koala_file(parts);
}

TEST(PictureFormat, EveryPixelOfEachFormat)
{
    // patterned_picture's background is 6 (blue), its border 14.
    const PictureCase cases[] = {
        picture_case("pic.koa", koala_at_6000, PICTURE_KOALA, true, 6, -1, 1),
        picture_case("pic.art", art_studio_file, PICTURE_ART_STUDIO, false, -1, 14, 1),
        picture_case("pic.ocp", advanced_art_studio_file, PICTURE_ADVANCED_ART_STUDIO, true, 6, 14, 1),
        picture_case("pic.dd", doodle_file, PICTURE_DOODLE, false, -1, -1, 1),
        picture_case("pic.jj", doodle_packed_file, PICTURE_DOODLE_PACKED, false, -1, -1, 1),
        picture_case("pic.ami", amica_file, PICTURE_AMICA, true, 6, -1, 1),
        // FLI Designer stores no background: the pixels of 00 are black.
        picture_case("pic.fli", fli_file, PICTURE_FLI, true, -1, -1, 8),
    };
    for (const PictureCase &c : cases) {
        // Any name: the bytes decide.
        for (const char *name : {c.name, "anything.prg"}) {
            const ExactCopy copy(c.file);
            C64Picture picture;
            ASSERT_TRUE(read_c64_picture(name, copy.image(), picture)) << name;
            EXPECT_EQ(picture.format, c.format) << name;
            EXPECT_EQ(picture.multicolour, c.multicolour) << name;
            EXPECT_EQ(picture.background, c.background) << name;
            EXPECT_EQ(picture.border, c.border) << name;
            unsigned wrong = 0;
            for (unsigned y = 0; y < 200; ++y)
                for (unsigned x = 0; x < 320; ++x)
                    if (picture_pixel(picture, x, y) !=
                        expected_pixel(c.parts, c.multicolour, c.shown_background, x, y) && wrong++ < 5)
                        ADD_FAILURE() << name << ": pixel " << x << "," << y << " is "
                                      << picture_pixel(picture, x, y) << ", not "
                                      << expected_pixel(c.parts, c.multicolour, c.shown_background, x, y);
        }
    }
}

// A hand-laid corner, beside the rule: a Koala whose first cell's first
// line is 00 01 10 11 and whose first cell's colours are all different.
TEST(PictureFormat, KoalaFirstLineByHand)
{
    PictureParts parts = patterned_picture(1);
    parts.bitmap[0] = 0x1B; // 00 01 10 11
    parts.screens[0][0] = 0x27;
    parts.colour_ram[0] = 0x0D;
    parts.background = 0x0B;
    const ExactCopy copy(koala_file(parts));
    C64Picture picture;
    ASSERT_TRUE(read_c64_picture("x", copy.image(), picture));
    const unsigned expected[8] = {11, 11, 2, 2, 7, 7, 13, 13};
    for (unsigned x = 0; x < 8; ++x)
        EXPECT_EQ(picture_pixel(picture, x, 0), expected[x]) << x;
}

// The Koala files seen in the wild beside the 10,003 bytes at $6000: a
// Koala name makes the moved and the padded ones pictures; without it
// they are programs. The 10,001 bytes without a load address never are.
TEST(PictureFormat, KoalaVariants)
{
    const PictureParts parts = patterned_picture(1);
    Bytes no_load_address = koala_file(parts);
    no_load_address.erase(no_load_address.begin(), no_load_address.begin() + 2);
    const struct {
        Bytes file;
        const char *name;
        bool picture;
    } cases[] = {
        {koala_file(parts, 0x4000), "pic.koa", true},
        {koala_file(parts, 0xA000), "PIC.KLA", true},
        {koala_file(parts, 0x4000), "pic.prg", false},
        {koala_file(parts, 0xA000), "koa", false},
        {koala_file(parts, 0x6000, 3), "pic.kla", true},
        {koala_file(parts, 0x6000, 3), "pic.prg", false},
        {koala_file(parts, 0x6000, 1), "pic.koa", false},
        {koala_file(parts, 0x2000), "pic.koa", false},
        {no_load_address, "pic.koa", false},
    };
    for (const auto &c : cases) {
        const ExactCopy copy(c.file);
        C64Picture picture;
        EXPECT_EQ(read_c64_picture(c.name, copy.image(), picture), c.picture) << c.name << " " << c.file.size();
        if (c.picture) {
            EXPECT_EQ(picture.format, PICTURE_KOALA);
            for (unsigned x = 0; x < 320; x += 3)
                EXPECT_EQ(picture_pixel(picture, x, 199), expected_pixel(parts, true, 6, x, 199)) << x;
        }
    }
}

static Bytes with_load_address(unsigned address, const Bytes &body)
{
    Bytes file(2 + body.size());
    file[0] = static_cast<std::uint8_t>(address & 0xFF);
    file[1] = static_cast<std::uint8_t>(address >> 8);
    std::copy(body.begin(), body.end(), file.begin() + 2);
    return file;
}

static Bytes repeated(const Bytes &bytes, std::size_t times)
{
    Bytes out(bytes.size() * times);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = bytes[i % bytes.size()];
    return out;
}

// Random bytes of each picture's size at another load address, each size
// one byte off, and packed streams that run past a picture's end, stop
// short of it, are cut inside a run or never end: none is a picture,
// under any of the formats' names.
TEST(PictureFormat, NotPictures)
{
    Bytes random(17409);
    std::uint32_t state = 12345;
    for (std::uint8_t &byte : random) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    const auto random_file = [&](unsigned address, std::size_t size) {
        return with_load_address(address, Bytes(random.begin(), random.begin() + static_cast<long>(size - 2)));
    };
    std::vector<Bytes> files;
    const struct {
        unsigned address;
        std::size_t size;
    } plain[] = {{0x6000, 10003}, {0x2000, 9009}, {0x2000, 10018}, {0x5C00, 9218}, {0x3C00, 17409}};
    for (const auto &p : plain) {
        files.push_back(random_file(0x0801, p.size));
        files.push_back(random_file(p.address + 1, p.size));
        files.push_back(random_file(p.address, p.size - 1));
        files.push_back(random_file(p.address, p.size + 1));
    }
    const PictureParts parts = patterned_picture(1);
    // Doodle's .jj: a run past 9,216 bytes, one byte short, a run cut
    // off after its escape and after its value, and 100,000 runs that
    // would unpack to 25 MB.
    Bytes jj = doodle_packed_file(parts);
    Bytes past = jj;
    past.insert(past.end(), {0xFE, 0x00, 0x01});
    files.push_back(past);
    Bytes longer = jj;
    longer.push_back(0x00);
    files.push_back(longer);
    Bytes short_memory(0x23FF, 0x11);
    files.push_back(with_load_address(0x5C00, pack_runs(short_memory, 0xFE, false)));
    Bytes cut = with_load_address(0x5C00, pack_runs(Bytes(0x23FF, 0x11), 0xFE, false));
    cut.push_back(0xFE);
    files.push_back(cut);
    cut.push_back(0x11);
    files.push_back(cut);
    files.push_back(with_load_address(0x5C00, repeated(hex("FE 00 FF"), 100000)));
    // Amica: no end mark, the end mark a byte early, a byte after it,
    // a run past 10,257 bytes, a run cut off, and runs that never end.
    const Bytes amica = amica_file(parts);
    files.push_back(Bytes(amica.begin(), amica.end() - 2));
    Bytes early = amica;
    early.erase(early.end() - 3);
    files.push_back(early);
    Bytes after = amica;
    after.push_back(0x00);
    files.push_back(after);
    Bytes overrun(amica.begin(), amica.end() - 2);
    overrun.insert(overrun.end(), {0xC2, 0x01, 0x00, 0xC2, 0x00});
    files.push_back(overrun);
    files.push_back(with_load_address(0x4000, {0x01, 0x02, 0xC2}));
    files.push_back(with_load_address(0x4000, {0x01, 0x02, 0xC2, 0x05}));
    files.push_back(with_load_address(0x4000, repeated(hex("C2 FF 00"), 100000)));
    files.push_back(with_load_address(0x4000, {}));
    files.push_back(with_load_address(0x5C00, {}));
    files.push_back(Bytes{0x00});
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (const char *name : {"x.prg", "x.koa", "x.art", "x.ocp", "x.dd", "x.jj", "x.ami", "x.fli"}) {
            const ExactCopy copy(files[i]);
            C64Picture picture;
            EXPECT_FALSE(read_c64_picture(name, copy.image(), picture)) << "file " << i << " as " << name;
        }
    }
}

TEST(PictureFormat, NameTails)
{
    const struct {
        const char *name;
        PictureFormat format;
        bool claims;
    } cases[] = {
        {"a.koa", PICTURE_KOALA, true},      {"A.KLA", PICTURE_KOALA, true},      {"a.koa.prg", PICTURE_KOALA, false},
        {"akoa", PICTURE_KOALA, false},      {"a.art", PICTURE_ART_STUDIO, true}, {"a.ocp", PICTURE_ADVANCED_ART_STUDIO, true},
        {"a.dd", PICTURE_DOODLE, true},      {"a.DDL", PICTURE_DOODLE, true},     {"a.add", PICTURE_DOODLE, false},
        {"a.jj", PICTURE_DOODLE_PACKED, true}, {"a.ami", PICTURE_AMICA, true},    {"a.fli", PICTURE_FLI, true},
        {"a.fli", PICTURE_KOALA, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(picture_name_claims(c.name, c.format), c.claims) << c.name;
    // Every format has its name, for its line and the catalogue.
    for (int f = 0; f < PICTURE_FORMAT_COUNT; ++f)
        EXPECT_NE(picture_format_names[f], nullptr) << f;
}
