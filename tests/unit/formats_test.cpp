// The format parsers on images built by the fixtures: each field where the
// builders put it, in its byte order, and files cut short of their fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixtures.h"
#include "formats/cbm_disk.h"
#include "formats/g64.h"
#include "formats/nib.h"
#include "formats/lynx.h"
#include "formats/pc64.h"
#include "formats/psid.h"
#include "formats/t64.h"
#include "formats/tap.h"
#include "formats/crt.h"
#include "tap_encoder.h"

static std::string text_of(const std::uint8_t *bytes, std::size_t length)
{
    return std::string(reinterpret_cast<const char *>(bytes), length);
}

static std::string text_of(const Bytes &bytes)
{
    return text_of(bytes.data(), bytes.size());
}

TEST(CbmDiskFormat, EntryFields)
{
    D64Builder d;
    d.entry(18, 1, 3, 0xC4, hex("41 A0 42 A0 A0 A0 A0 A0 A0 A0 A0 A0 A0 A0 A0 A0"), 0x1234);
    d.start(18, 1, 3, 17, 20, 190);
    const std::size_t slot = d.block_start(18, 1) + 3 * 32;
    const CbmEntry entry = parse_cbm_entry(d.bytes.data() + slot);
    EXPECT_EQ(entry.type, 0xC4);
    EXPECT_EQ(entry.track, 17u);
    EXPECT_EQ(entry.sector, 20u);
    // The fill is cut; the shifted space between A and B stays.
    EXPECT_EQ(entry.name_length, 3u);
    EXPECT_EQ(text_of(entry.name, 16), text_of(hex("41 A0 42 A0 A0 A0 A0 A0 A0 A0 A0 A0 A0 A0 A0 A0")));
    EXPECT_EQ(entry.record_length, 190u);
    EXPECT_EQ(entry.blocks, 0x1234u);
}

TEST(CbmDiskFormat, NamesOfEveryLength)
{
    struct Case {
        Bytes name;
        unsigned length;
    };
    const Case cases[] = {
        {padded("", 16, 0xA0), 0},
        {padded("X", 16, 0xA0), 1},
        {text_bytes("SIXTEEN CHARS!!!"), 16},
        {padded("BLANKS  ", 16, 0xA0), 8}, // blanks are part of a disk name
    };
    for (const Case &c : cases) {
        D64Builder d;
        d.entry(18, 1, 0, 0x82, c.name, 1);
        const CbmEntry entry = parse_cbm_entry(d.bytes.data() + d.block_start(18, 1));
        EXPECT_EQ(entry.name_length, c.length) << text_of(c.name);
    }
}

TEST(CbmDiskFormat, Link)
{
    D64Builder d;
    d.link(18, 1, 19, 7);
    const CbmLink link = parse_cbm_link(d.bytes.data() + d.block_start(18, 1));
    EXPECT_EQ(link.track, 19u);
    EXPECT_EQ(link.sector, 7u);
}

TEST(CbmDiskFormat, HeaderOfEveryDrive)
{
    struct Case {
        Drive drive;
        DiskFormat format;
    };
    const Case cases[] = {
        {Drive::D64_35, DISK_D64_35}, {Drive::D64_40, DISK_D64_40}, {Drive::D64_42, DISK_D64_42},
        {Drive::D71, DISK_D71},       {Drive::D81, DISK_D81},       {Drive::D80, DISK_D80},
        {Drive::D82, DISK_D82},
    };
    for (const Case &c : cases) {
        D64Builder d(c.drive);
        d.header("WORK DISK", "W7", "2A");
        const ExactCopy copy(d.bytes);
        CbmHeader header{};
        ASSERT_TRUE(read_cbm_header(c.format, copy.image(), header)) << c.format;
        EXPECT_EQ(text_of(header.name, 16), text_of(padded("WORK DISK", 16, 0xA0))) << c.format;
        EXPECT_EQ(text_of(header.id_field, 6), "\xA0W7\xA0" "2A") << c.format;
        EXPECT_EQ(text_of(header.id, 2), "W7") << c.format;
    }
}

TEST(CbmDiskFormat, PartitionHeaderLaidOutAsTheDisks)
{
    D64Builder d(Drive::D81);
    d.header_at(41, "PART", "P1", "3D");
    const CbmHeader header = parse_cbm_header(DISK_D81, d.bytes.data() + d.block_start(41, 0));
    EXPECT_EQ(text_of(header.name, 16), text_of(padded("PART", 16, 0xA0)));
    EXPECT_EQ(text_of(header.id, 2), "P1");
}

TEST(CbmDiskFormat, ImageEndingInsideTheHeaderBlock)
{
    D64Builder d;
    d.header("CUT", "01", "2A");
    Bytes cut(d.bytes.begin(), d.bytes.begin() + static_cast<std::ptrdiff_t>(d.block_start(18, 0) + 255));
    const ExactCopy copy(cut);
    CbmHeader header{};
    EXPECT_FALSE(read_cbm_header(DISK_D64_35, copy.image(), header));
}

TEST(T64Format, Header)
{
    T64Builder t(text_bytes("DEMO TAPE"), 2, 30);
    const ExactCopy copy(t.bytes);
    const T64Header header = parse_t64_header(copy.image());
    EXPECT_EQ(std::string(header.name, header.name_length), "DEMO TAPE");
    EXPECT_EQ(header.max_entries, 30u);
    EXPECT_EQ(header.used_entries, 2u);
    EXPECT_EQ(header.slots_held, 2u);
}

TEST(T64Format, NameOfAllTwentyFourBytes)
{
    T64Builder t(text_bytes("ABCDEFGHIJKLMNOPQRSTUVWX"), 1, 1);
    t.bytes[64] = 'Y'; // the first entry's type, right after the name's field
    const T64Header header = parse_t64_header(ExactCopy(t.bytes).image());
    EXPECT_EQ(std::string(header.name, header.name_length), "ABCDEFGHIJKLMNOPQRSTUVWX");
}

TEST(T64Format, ImagesCutShort)
{
    struct Case {
        std::size_t size;
        std::size_t name_length;
        unsigned used;
        unsigned held;
    };
    // A tape named NAME with 3 slots, 3 used: 160 bytes whole.
    const Case cases[] = {
        {7, 0, 0, 0},    {37, 0, 0, 0},    {38, 0, 3, 0},   {42, 2, 3, 0},
        {95, 4, 3, 0},   {96, 4, 3, 1},    {159, 4, 3, 2},  {160, 4, 3, 3},
    };
    T64Builder t(text_bytes("NAME"), 3, 3);
    for (const Case &c : cases) {
        const Bytes cut(t.bytes.begin(), t.bytes.begin() + static_cast<std::ptrdiff_t>(c.size));
        const ExactCopy copy(cut);
        const T64Header header = parse_t64_header(copy.image());
        EXPECT_EQ(header.name_length, c.name_length) << c.size;
        EXPECT_EQ(header.used_entries, c.used) << c.size;
        EXPECT_EQ(header.slots_held, c.held) << c.size;
        for (unsigned slot = 0; slot < header.slots_held; ++slot)
            parse_t64_entry(copy.image(), slot);
    }
}

TEST(T64Format, CountBeyondTheSlots)
{
    T64Builder t(text_bytes("MANY"), 65535, 2);
    EXPECT_EQ(parse_t64_header(ExactCopy(t.bytes).image()).slots_held, 2u);
}

TEST(T64Format, Entry)
{
    T64Builder t(text_bytes("T"), 2, 2);
    t.entry(1, 3, 0xC2, 0xC0FE, 0x1234, hex("48 49 A0 20 4A 20 A0 20 20 20 20 20 20 20 20 A0"));
    t.data_offset(1, 0x04030201);
    const ExactCopy copy(t.bytes);
    const T64Entry entry = parse_t64_entry(copy.image(), 1);
    EXPECT_EQ(entry.kind, 3);
    EXPECT_EQ(entry.file_type, 0xC2);
    EXPECT_EQ(entry.start_address, 0xC0FEu);
    EXPECT_EQ(entry.end_address, 0x1234u);
    EXPECT_EQ(entry.data_offset, 0x04030201u);
    EXPECT_EQ(text_of(entry.name, 16), text_of(hex("48 49 A0 20 4A 20 A0 20 20 20 20 20 20 20 20 A0")));
    // Blanks and shifted spaces at the end are fill; those before J stay.
    EXPECT_EQ(entry.name_length, 5u);
    const T64Entry free_slot = parse_t64_entry(copy.image(), 0);
    EXPECT_EQ(free_slot.kind, t64_free_entry);
    // Zero bytes are no fill.
    EXPECT_EQ(free_slot.name_length, 16u);
}

TEST(T64Format, Signature)
{
    EXPECT_TRUE(has_t64_signature(ExactCopy(text_bytes("C64 tape")).image()));
    EXPECT_TRUE(has_t64_signature(ExactCopy(text_bytes("C64")).image()));
    EXPECT_FALSE(has_t64_signature(ExactCopy(text_bytes("C6")).image()));
    EXPECT_FALSE(has_t64_signature(ExactCopy(text_bytes("c64 tape")).image()));
}

TEST(PsidFormat, HeaderWordsAreBigEndian)
{
    const Bytes tune = psid_header("Example Tune", "A. Composer", "Example Label", 0x0102, 0x0304, 0xABCD, 0x1003);
    const PsidHeader header = parse_psid_header(ExactCopy(tune).image());
    EXPECT_EQ(std::string(header.name.bytes, header.name.length), "Example Tune");
    EXPECT_EQ(std::string(header.author.bytes, header.author.length), "A. Composer");
    EXPECT_EQ(std::string(header.released.bytes, header.released.length), "Example Label");
    EXPECT_EQ(header.songs, 0x0102u);
    EXPECT_EQ(header.start_song, 0x0304u);
    EXPECT_EQ(header.init_address, 0xABCDu);
    EXPECT_EQ(header.play_address, 0x1003u);
    EXPECT_EQ(header.data_offset, 124u);
}

TEST(PsidFormat, TextOfAllThirtyTwoBytes)
{
    const std::string full(32, 'N');
    const PsidHeader header = parse_psid_header(ExactCopy(psid_header(full, "AUTHOR", "", 1, 1, 0, 0)).image());
    EXPECT_EQ(std::string(header.name.bytes, header.name.length), full);
    EXPECT_EQ(std::string(header.author.bytes, header.author.length), "AUTHOR");
    EXPECT_EQ(header.released.length, 0u);
}

TEST(PsidFormat, FileCutInsideItsHeader)
{
    Bytes tune = psid_header("NAME OF TUNE", "AUTHOR", "RELEASED", 0x0203, 1, 0x1000, 0x1003);
    tune.resize(26); // four bytes of the name
    const PsidHeader header = parse_psid_header(ExactCopy(tune).image());
    EXPECT_EQ(std::string(header.name.bytes, header.name.length), "NAME");
    EXPECT_EQ(header.author.length, 0u);
    EXPECT_EQ(header.songs, 0x0203u);
    tune.resize(15); // the songs' low byte is gone
    EXPECT_EQ(parse_psid_header(ExactCopy(tune).image()).songs, 0x0200u);
}

TEST(PsidFormat, LoadAddress)
{
    Bytes tune = psid_header("T", "A", "R", 1, 1, 0x1000, 0x1003);
    // The header's word, big-endian, when it is not 0.
    tune[8] = 0x20;
    tune[9] = 0x01;
    EXPECT_EQ(parse_psid_header(ExactCopy(tune).image()).load_address, 0x2001);
    // Otherwise the data's first two bytes, little-endian.
    tune[8] = tune[9] = 0;
    const Bytes data = hex("00 10 60");
    Bytes with_data = tune;
    with_data.insert(with_data.end(), data.begin(), data.end());
    EXPECT_EQ(parse_psid_header(ExactCopy(with_data).image()).load_address, 0x1000);
    // And none when the data ends before them.
    with_data.resize(125);
    EXPECT_EQ(parse_psid_header(ExactCopy(with_data).image()).load_address, -1);
}

TEST(PsidFormat, Signatures)
{
    EXPECT_TRUE(has_psid_signature(ExactCopy(text_bytes("PSID")).image()));
    EXPECT_TRUE(has_psid_signature(ExactCopy(text_bytes("RSID....")).image()));
    EXPECT_FALSE(has_psid_signature(ExactCopy(text_bytes("PSI")).image()));
    EXPECT_FALSE(has_psid_signature(ExactCopy(text_bytes("psid")).image()));
    EXPECT_FALSE(has_psid_signature(ExactCopy(text_bytes("XSID")).image()));
}

// A container: the signature, its zero, the name field's bytes and the rest.
static Bytes container(const Bytes &after_signature)
{
    Bytes bytes = text_bytes("C64File");
    bytes.push_back(0);
    bytes.insert(bytes.end(), after_signature.begin(), after_signature.end());
    return bytes;
}

TEST(Pc64Format, NameAndLoadAddress)
{
    Bytes field = padded("HELLO", 17, 0);
    field.push_back(0); // the record length
    const Bytes data = hex("01 08 0B 08");
    field.insert(field.end(), data.begin(), data.end());
    const Pc64Container parsed = parse_pc64(ExactCopy(container(field)).image());
    EXPECT_EQ(text_of(parsed.name, parsed.name_length), "HELLO");
    EXPECT_EQ(parsed.load_address, 0x0801);
}

TEST(Pc64Format, NameBounds)
{
    struct Case {
        Bytes after_signature;
        std::string name;
    };
    const Case cases[] = {
        {{}, ""},
        {hex("00 41"), ""},
        {text_bytes("TO THE END"), "TO THE END"},
        {hex("41 A0 A0"), "A\xA0\xA0"},
        {Bytes(300, 'L'), std::string(255, 'L')},
    };
    for (const Case &c : cases) {
        const Pc64Container parsed = parse_pc64(ExactCopy(container(c.after_signature)).image());
        EXPECT_EQ(text_of(parsed.name, parsed.name_length), c.name);
    }
}

TEST(Pc64Format, FileEndingBeforeTheLoadAddress)
{
    EXPECT_EQ(parse_pc64(ExactCopy(container(padded("X", 19, 0))).image()).load_address, -1);
    EXPECT_EQ(parse_pc64(ExactCopy(container(padded("X", 20, 0))).image()).load_address, 0);
}

TEST(Pc64Format, Signature)
{
    EXPECT_TRUE(has_pc64_signature(ExactCopy(text_bytes("C64File")).image()));
    EXPECT_FALSE(has_pc64_signature(ExactCopy(text_bytes("C64Fil")).image()));
    EXPECT_FALSE(has_pc64_signature(ExactCopy(text_bytes("C64FILE")).image()));
}

TEST(TapFormat, HeaderFields)
{
    TapEncoder tape(2);
    tape.pulse(0x30);
    Bytes image = tape.image();
    image[13] = 0; // C64
    image[14] = 1; // NTSC
    const ExactCopy copy(image);
    const TapHeader header = parse_tap_header(copy.image());
    EXPECT_TRUE(has_tap_signature(copy.image()));
    EXPECT_FALSE(header.c16);
    EXPECT_EQ(header.version, 2u);
    EXPECT_EQ(header.video, 1u);
    EXPECT_EQ(header.data_size, 2u);
    EXPECT_EQ(header.data_end, 22);
    EXPECT_EQ(header.clock_hz, 1022727u);

    Bytes c16 = image;
    std::memcpy(c16.data(), "C16", 3);
    const ExactCopy c16_copy(c16);
    EXPECT_TRUE(has_tap_signature(c16_copy.image()));
    EXPECT_TRUE(parse_tap_header(c16_copy.image()).c16);
    EXPECT_EQ(parse_tap_header(c16_copy.image()).clock_hz, 894886u);
    // A VIC-20's tape by its machine byte, PAL.
    Bytes vic = image;
    vic[13] = 1;
    vic[14] = 0;
    const ExactCopy vic_copy(vic);
    EXPECT_EQ(parse_tap_header(vic_copy.image()).clock_hz, 1108405u);
}

TEST(TapFormat, PulsesOfEachVersion)
{
    // 0x30 units; an overflow; in versions 1 and 2 a long pulse of
    // 0x012345 cycles; version 2 adds two half waves.
    struct Case {
        unsigned version;
        Bytes data;
        std::vector<std::uint32_t> cycles;
    };
    const Case cases[] = {
        {0, hex("30 00 56"), {0x180, 20000, 0x2B0}},
        {1, hex("30 00 45 23 01 56"), {0x180, 0x12345, 0x2B0}},
        {2, hex("18 18 00 45 23 01 00 01 00 00 2B 2B"), {0x180, 0x12346, 0x2B0}},
        // A long pulse cut off by the end of the data is none.
        {1, hex("30 00 45 23"), {0x180}},
    };
    for (const Case &c : cases) {
        TapEncoder tape(c.version);
        tape.data = c.data;
        const ExactCopy copy(tape.image());
        const TapHeader header = parse_tap_header(copy.image());
        TapCursor cursor = first_tap_pulse();
        std::vector<std::uint32_t> got;
        std::uint32_t cycles;
        while (next_tap_pulse(copy.image(), header, cursor, cycles))
            got.push_back(cycles);
        EXPECT_EQ(got, c.cycles) << c.version;
    }
}

TEST(TapFormat, CutShort)
{
    // Shorter than the header: no pulses, and nothing read past the end.
    for (std::size_t size : {0u, 12u, 15u, 19u, 20u}) {
        Bytes image = TapEncoder().image();
        image.resize(size);
        const ExactCopy copy(image);
        const TapHeader header = parse_tap_header(copy.image());
        TapCursor cursor = first_tap_pulse();
        std::uint32_t cycles;
        EXPECT_FALSE(next_tap_pulse(copy.image(), header, cursor, cycles)) << size;
        EXPECT_EQ(has_tap_signature(copy.image()), size >= 12) << size;
    }
}

TEST(CrtFormat, HeaderFields)
{
    CrtBuilder cart("ATTACK OF THE MUTANT CAMELS", 0, 0, 1);
    cart.bytes[0x15] = 1; // version 1.1
    cart.bytes[0x1A] = 3; // the hardware's revision
    cart.chip(0, 0, 0x8000, Bytes(0x2000, 0xEA));
    const ExactCopy copy(cart.bytes);
    const CrtHeader header = parse_crt_header(copy.image());
    EXPECT_EQ(header.machine, 0);
    EXPECT_EQ(header.header_length, 0x40u);
    EXPECT_EQ(header.chips_start, 0x40);
    EXPECT_EQ(header.version_major, 1u);
    EXPECT_EQ(header.version_minor, 1u);
    EXPECT_EQ(header.hardware_type, 0u);
    EXPECT_EQ(header.exrom, 0u);
    EXPECT_EQ(header.game, 1u);
    EXPECT_EQ(header.revision, 3u);
    EXPECT_EQ(text_of(header.name, header.name_length), "ATTACK OF THE MUTANT CAMELS");
    EXPECT_EQ(crt_mode(header.exrom, header.game), CRT_8K);
}

TEST(CrtFormat, MachinesAndTypes)
{
    struct Case {
        std::string signature;
        int machine;
    };
    const Case cases[] = {
        {"C64 CARTRIDGE   ", 0}, {"C128 CARTRIDGE  ", 1}, {"CBM2 CARTRIDGE  ", 2},
        {"VIC20 CARTRIDGE ", 3}, {"PLUS4 CARTRIDGE ", 4}, {"C64 CARTRIDGE", -1},
    };
    for (const Case &c : cases) {
        const CrtBuilder cart("X", 0, 1, 1, c.signature);
        const ExactCopy copy(cart.bytes);
        EXPECT_EQ(crt_machine(copy.image()), c.machine) << c.signature;
    }
    // The types the format's list names, 0 to 85; the hardware type is big-endian.
    EXPECT_EQ(crt_hardware_count, 86u);
    EXPECT_STREQ(crt_hardware_name(32), "EasyFlash");
    EXPECT_STREQ(crt_hardware_name(36), "Retro Replay");
    EXPECT_STREQ(crt_hardware_name(85), "Magic Desk 16");
    EXPECT_EQ(crt_hardware_name(86), nullptr);
    const CrtBuilder cart("X", 0x0124, 1, 1);
    const ExactCopy copy(cart.bytes);
    EXPECT_EQ(parse_crt_header(copy.image()).hardware_type, 0x124u);
    // Active (0) lines: EXROM alone 8K, both 16K, GAME alone Ultimax.
    EXPECT_EQ(crt_mode(0, 0), CRT_16K);
    EXPECT_EQ(crt_mode(0, 1), CRT_8K);
    EXPECT_EQ(crt_mode(1, 0), CRT_ULTIMAX);
    EXPECT_EQ(crt_mode(1, 1), CRT_OFF);
}

TEST(CrtFormat, ChipFields)
{
    CrtBuilder cart("BANKS", 19, 0, 1);
    cart.chip(0, 0, 0x8000, Bytes(0x2000, 1)).chip(2, 0x0102, 0x8000, Bytes(0x2000, 2));
    cart.chip(1, 0, 0xA000, Bytes{}); // RAM: no data
    cart.bytes[cart.bytes.size() - 2] = 0x20; // its size, $2000
    const ExactCopy copy(cart.bytes);
    const CrtChips chips = parse_crt_chips(copy.image(), parse_crt_header(copy.image()), 100);
    ASSERT_EQ(chips.chips.size(), 3u);
    EXPECT_EQ(chips.chips[0].offset, 0x40);
    EXPECT_EQ(chips.chips[0].data_offset, 0x50);
    EXPECT_EQ(chips.chips[1].offset, 0x40 + 0x2010);
    EXPECT_EQ(chips.chips[1].type, 2u);
    EXPECT_EQ(chips.chips[1].bank, 0x102u);
    EXPECT_EQ(chips.chips[1].load_address, 0x8000u);
    EXPECT_EQ(chips.chips[1].size, 0x2000u);
    EXPECT_EQ(chips.chips[1].data_held, 0x2000);
    EXPECT_EQ(chips.chips[1].faults, 0u);
    EXPECT_EQ(chips.chips[2].type, 1u);
    EXPECT_EQ(chips.chips[2].size, 0x2000u);
    EXPECT_EQ(chips.chips[2].data_held, 0);
    EXPECT_EQ(chips.chips[2].faults, 0u);
    EXPECT_FALSE(chips.no_signature);
    EXPECT_EQ(chips.end, copy.size);
}

TEST(CrtFormat, FieldsThatFilesGetWrong)
{
    // A header length of $20: the CHIPs still start at $40.
    {
        CrtBuilder cart("SHORT", 0, 0, 1);
        cart.header_length(0x20).chip(0, 0, 0x8000, Bytes(16, 0));
        const ExactCopy copy(cart.bytes);
        const CrtHeader header = parse_crt_header(copy.image());
        EXPECT_EQ(header.header_length, 0x20u);
        const CrtChips chips = parse_crt_chips(copy.image(), header, 100);
        ASSERT_EQ(chips.chips.size(), 1u);
        EXPECT_EQ(chips.chips[0].offset, 0x40);
    }
    struct Case {
        const char *what;
        CrtBuilder cart;
        std::size_t chips;
        unsigned faults; // of the last chip
    };
    Case cases[] = {
        {"size 0", CrtBuilder("Z", 0, 0, 1), 2, CHIP_FAULT_SIZE_ZERO},
        {"past the end", CrtBuilder("P", 0, 0, 1), 1, CHIP_FAULT_PAST_END | CHIP_FAULT_PACKET_LENGTH},
        {"bank 65535", CrtBuilder("B", 0, 0, 1), 1, CHIP_FAULT_BANK},
        {"past $FFFF", CrtBuilder("F", 0, 0, 1), 1, CHIP_FAULT_PAST_FFFF},
        {"type 7", CrtBuilder("T", 0, 0, 1), 1, CHIP_FAULT_TYPE},
        {"packet length", CrtBuilder("L", 0, 0, 1), 2, CHIP_FAULT_NONE},
    };
    cases[0].cart.chip(0, 0, 0x8000, Bytes{}).chip(0, 1, 0x8000, Bytes(8, 0));
    cases[0].faults = CHIP_FAULT_NONE; // the second reads after the empty one
    cases[1].cart.chip_sized(0, 0, 0x8000, 0x2000, Bytes(100, 0));
    cases[2].cart.chip(0, 65535, 0x8000, Bytes(8, 0));
    cases[3].cart.chip(0, 0, 0xF000, Bytes(0x2000, 0));
    cases[4].cart.chip(7, 0, 0x8000, Bytes(8, 0));
    // A packet length of 0x30 for 16 bytes of data: the next packet is
    // looked for where the length says.
    cases[5].cart.chip(0, 0, 0x8000, Bytes(32, 0), 0x30).chip(0, 1, 0x8000, Bytes(8, 0));
    for (Case &c : cases) {
        const ExactCopy copy(c.cart.bytes);
        const CrtChips chips = parse_crt_chips(copy.image(), parse_crt_header(copy.image()), 100);
        ASSERT_EQ(chips.chips.size(), c.chips) << c.what;
        EXPECT_EQ(chips.chips.back().faults, c.faults) << c.what;
    }
    {
        const ExactCopy copy(cases[0].cart.bytes);
        const CrtChips chips = parse_crt_chips(copy.image(), parse_crt_header(copy.image()), 100);
        EXPECT_EQ(chips.chips[0].faults, static_cast<unsigned>(CHIP_FAULT_SIZE_ZERO));
    }
    {
        const ExactCopy copy(cases[1].cart.bytes);
        const CrtChips chips = parse_crt_chips(copy.image(), parse_crt_header(copy.image()), 100);
        EXPECT_EQ(chips.chips[0].data_held, 100);
    }
}

TEST(CrtFormat, CutShortAndBounded)
{
    CrtBuilder cart("CUT", 0, 0, 1);
    for (unsigned bank = 0; bank < 10; ++bank)
        cart.chip(0, bank, 0x8000, Bytes(4, 0));
    // Cut inside the header, inside a CHIP's 16 bytes, and at most 3 read.
    for (std::size_t size : {0u, 0x17u, 0x3Fu, 0x40u, 0x4Fu, 0x53u}) {
        Bytes bytes = cart.bytes;
        bytes.resize(size);
        const ExactCopy copy(bytes);
        const CrtChips chips = parse_crt_chips(copy.image(), parse_crt_header(copy.image()), 100);
        EXPECT_EQ(chips.chips.size(), size >= 0x50 ? 1u : 0u) << size;
    }
    const ExactCopy copy(cart.bytes);
    const CrtChips chips = parse_crt_chips(copy.image(), parse_crt_header(copy.image()), 3);
    EXPECT_EQ(chips.chips.size(), 3u);
    EXPECT_TRUE(chips.more);
    // Bytes after the last packet that are no CHIP stop the reading.
    Bytes tail = cart.bytes;
    tail.insert(tail.end(), 20, 0x55);
    const ExactCopy tail_copy(tail);
    EXPECT_TRUE(parse_crt_chips(tail_copy.image(), parse_crt_header(tail_copy.image()), 100).no_signature);
}

namespace {

// A G64 of tracks 1 and 2, 100 bytes each in room for 200: their entries
// are 0 and 2, their lengths at 684 and 886.
Bytes small_g64(bool g71 = false)
{
    std::vector<Bytes> tracks{Bytes(100, 0x55), Bytes(100, 0xAA)};
    return g64_image(tracks, g71, 200);
}

} // namespace

TEST(G64Format, HeaderAndTracks)
{
    const Bytes g64 = g64_image({Bytes(100, 0x55), Bytes(120, 0xAA)}, false, 200);
    const ExactCopy copy(g64);
    ASSERT_TRUE(has_g64_signature(copy.image()));
    EXPECT_FALSE(has_g71_signature(copy.image()));
    const G64Image image = parse_g64(copy.image());
    EXPECT_FALSE(image.is_1571);
    EXPECT_EQ(image.entries, 84u);
    EXPECT_EQ(image.longest_track, 200u);
    EXPECT_FALSE(image.tables_cut);
    ASSERT_EQ(image.tracks.size(), 2u);
    EXPECT_EQ(image.tracks[0].track, 1u);
    EXPECT_FALSE(image.tracks[0].half);
    EXPECT_EQ(image.tracks[0].offset, 12u + 8 * 84);
    EXPECT_EQ(image.tracks[0].speed, 3u);
    EXPECT_EQ(image.tracks[1].track, 2u);
    EXPECT_EQ(image.tracks[1].length, 120u);
    EXPECT_EQ(image.tracks[1].bytes_read, 120u);
    EXPECT_EQ(image.tracks[1].bytes, copy.data.get() + 12 + 8 * 84 + 202 + 2);
    EXPECT_EQ(image.tracks[1].problem, G64_TRACK_READ);
}

// A G71's second side starts at entry 84 with track 36; entry 3 is a half
// track, 1.5 + 1.
TEST(G64Format, HalfTracksAndTheSecondSide)
{
    Bytes g71 = g64_image({}, true, 200);
    const std::size_t offsets = 12;
    const auto entry_at = [&](std::size_t entry, std::uint32_t offset) {
        for (int i = 0; i < 4; ++i)
            g71[offsets + 4 * entry + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(offset >> (8 * i));
    };
    const std::uint32_t data = static_cast<std::uint32_t>(g71.size());
    g71.resize(g71.size() + 202, 0);
    g71[data] = 100;
    entry_at(3, data);
    entry_at(84, data);
    entry_at(167, data);
    const ExactCopy copy(g71);
    EXPECT_TRUE(has_g71_signature(copy.image()));
    const G64Image image = parse_g64(copy.image());
    EXPECT_TRUE(image.is_1571);
    ASSERT_EQ(image.tracks.size(), 3u);
    EXPECT_EQ(image.tracks[0].track, 2u);
    EXPECT_TRUE(image.tracks[0].half);
    EXPECT_EQ(image.tracks[1].track, 36u);
    EXPECT_FALSE(image.tracks[1].half);
    EXPECT_EQ(image.tracks[2].track, 77u);
    EXPECT_TRUE(image.tracks[2].half);
    // They all share one place: the first is read, the later ones overlap it.
    EXPECT_EQ(image.tracks[0].problem, G64_TRACK_READ);
    EXPECT_EQ(image.tracks[1].problem, G64_TRACK_OVERLAPS);
    EXPECT_EQ(image.tracks[1].overlapped_track, 2u);
    EXPECT_TRUE(image.tracks[1].overlapped_half);
    EXPECT_EQ(image.tracks[1].bytes, nullptr);
}

struct G64Fault {
    const char *what;
    std::size_t at[2]; // two bytes of the file set to the values
    std::uint8_t value[2];
    std::size_t track;       // the index of the track faulted
    G64TrackProblem problem;
    std::size_t bytes_read;
};

// Track 1's table entry (bytes 12 to 15) and lengths (at 684 and 886); the
// longest at 10 and 11.
const G64Fault g64_faults[] = {
    {"offset past the end", {14, 14}, {0x10, 0x10}, 0, G64_TRACK_OUTSIDE, 0},
    {"offset inside the tables", {12, 13}, {0x20, 0}, 0, G64_TRACK_OUTSIDE, 0},
    {"longer than the longest", {684, 684}, {250, 250}, 0, G64_TRACK_TOO_LONG, 200},
    {"length past the file's end", {11, 886}, {1, 250}, 1, G64_TRACK_OUTSIDE, 0},
    {"longest past the file's end", {11, 11}, {1, 1}, 1, G64_TRACK_READ, 100},
};

TEST(G64Format, OffsetsAndLengthsThatSayTooMuch)
{
    for (const G64Fault &fault : g64_faults) {
        SCOPED_TRACE(fault.what);
        Bytes g64 = small_g64();
        g64[fault.at[0]] = fault.value[0];
        g64[fault.at[1]] = fault.value[1];
        const ExactCopy copy(g64);
        const G64Image image = parse_g64(copy.image());
        ASSERT_EQ(image.tracks.size(), 2u);
        EXPECT_EQ(image.tracks[fault.track].problem, fault.problem);
        EXPECT_EQ(image.tracks[fault.track].bytes_read, fault.bytes_read);
        EXPECT_EQ(image.tracks[1 - fault.track].problem, G64_TRACK_READ);
    }
}

// Track 2 starting inside track 1's bytes is not read.
TEST(G64Format, OverlappingTracks)
{
    Bytes g64 = small_g64();
    const std::uint32_t inside = 12 + 8 * 84 + 50;
    for (int i = 0; i < 4; ++i)
        g64[20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(inside >> (8 * i));
    const ExactCopy copy(g64);
    const G64Image image = parse_g64(copy.image());
    ASSERT_EQ(image.tracks.size(), 2u);
    EXPECT_EQ(image.tracks[0].problem, G64_TRACK_READ);
    EXPECT_EQ(image.tracks[1].problem, G64_TRACK_OVERLAPS);
    EXPECT_EQ(image.tracks[1].overlapped_track, 1u);
}

TEST(G64Format, FilesCutShort)
{
    const Bytes g64 = small_g64();
    for (std::size_t size = 0; size < g64.size(); ++size) {
        const ExactCopy copy(Bytes(g64.begin(), g64.begin() + static_cast<std::ptrdiff_t>(size)));
        const G64Image image = parse_g64(copy.image());
        EXPECT_EQ(image.tables_cut, size < 12 + 8 * 84) << size;
        for (const G64Track &track : image.tracks)
            if (track.bytes) {
                EXPECT_LE(track.bytes + track.bytes_read, copy.data.get() + size);
            }
    }
}

TEST(NibFormat, HeaderAndTracks)
{
    Bytes nib = nib_image({Bytes(100, 0x55), Bytes(100, 0xAA)});
    nib[0x12] = 5; // track 2.5
    nib[15] = 1;
    const ExactCopy copy(nib);
    ASSERT_TRUE(has_nib_signature(copy.image()));
    const NibImage image = parse_nib(copy.image());
    EXPECT_EQ(image.version, 3u);
    EXPECT_TRUE(image.half_tracks);
    ASSERT_EQ(image.tracks.size(), 2u);
    EXPECT_EQ(image.tracks[0].track, 1u);
    EXPECT_FALSE(image.tracks[0].half);
    EXPECT_EQ(image.tracks[0].speed, 3u);
    EXPECT_EQ(image.tracks[0].bytes, copy.data.get() + 0x100);
    EXPECT_EQ(image.tracks[1].track, 2u);
    EXPECT_TRUE(image.tracks[1].half);
    EXPECT_EQ(image.tracks[1].bytes, copy.data.get() + 0x2100);
    EXPECT_EQ(image.tracks[1].bytes_read, 0x2000u);
}

TEST(NibFormat, FilesCutShort)
{
    const Bytes nib = nib_image({Bytes(100, 0x55), Bytes(100, 0xAA)});
    for (std::size_t size : {std::size_t{0}, std::size_t{13}, std::size_t{0x11}, std::size_t{0x100},
                             std::size_t{0x2100}, std::size_t{0x3000}}) {
        const ExactCopy copy(Bytes(nib.begin(), nib.begin() + static_cast<std::ptrdiff_t>(size)));
        const NibImage image = parse_nib(copy.image());
        EXPECT_EQ(image.tracks.size(), size > 0x12 ? 2u : size > 0x10 ? 1u : 0u) << size;
        for (const NibTrack &track : image.tracks)
            if (track.bytes) {
                EXPECT_LE(track.bytes + track.bytes_read, copy.data.get() + size);
            }
    }
    // The table ends at its first zero, or after 120 entries.
    Bytes full = nib_image({});
    for (std::size_t i = 0x10; i < 0x100; i += 2)
        full[i] = 2;
    EXPECT_EQ(parse_nib(ExactCopy(full).image()).tracks.size(), 120u);
}

// The archive's entries and fault; its signature points into a copy
// that is gone by then.
static LynxArchive lynx_of(const Bytes &bytes)
{
    const ExactCopy copy(bytes);
    return parse_lynx(copy.image());
}

static Bytes counted_bytes(std::size_t count)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}

TEST(LynxFormat, DirectoryAndSpans)
{
    const Bytes program = counted_bytes(600);
    const Bytes text = text_bytes("HELLO\r");
    const Bytes record = counted_bytes(300);
    const Bytes archive = lynx_archive({{"GAME", 'P', program}, {"NOTES", 'S', text}, {"DATA", 'R', record, 30}});
    // The signature points into the image, which stays for as long.
    const ExactCopy copy(archive);
    const LynxArchive lynx = parse_lynx(copy.image());
    EXPECT_EQ(lynx.fault, LYNX_DIRECTORY_WHOLE);
    EXPECT_EQ(lynx.directory_blocks, 1u);
    EXPECT_EQ(text_of(lynx.signature, lynx.signature_length), "*LYNX XV  BY WILL CORLEY");
    ASSERT_EQ(lynx.entries.size(), 3u);
    const LynxEntry &game = lynx.entries[0];
    EXPECT_EQ(text_of(game.name, game.name_length), "GAME");
    EXPECT_EQ(game.type, 0x82);
    EXPECT_EQ(game.blocks, 3u);
    EXPECT_EQ(game.last_block_count, 600 - 508 + 1);
    EXPECT_EQ(game.offset, 254);
    EXPECT_EQ(game.size, 600);
    EXPECT_EQ(lynx.entries[1].type, 0x81);
    EXPECT_EQ(lynx.entries[1].offset, 254 + 3 * 254);
    EXPECT_EQ(lynx.entries[1].size, 6);
    // A REL file's side sector comes first and counts in its blocks.
    const LynxEntry &data = lynx.entries[2];
    EXPECT_EQ(data.type, 0x84);
    EXPECT_EQ(data.blocks, 3u);
    EXPECT_EQ(data.record_length, 30u);
    EXPECT_EQ(data.offset, 254 + 4 * 254 + 254);
    EXPECT_EQ(data.size, 300);
    EXPECT_EQ(data.offset + data.size, static_cast<std::int64_t>(archive.size()));
    for (const LynxEntry &entry : lynx.entries)
        EXPECT_EQ(entry.note, LYNX_DATA_WHOLE);
}

TEST(LynxFormat, NumbersWithFreeSpacing)
{
    // No blanks, many blanks and leading zeros, as old archives write them.
    const std::string directory = "001 *LYNX XV*\r2\rA\xA0\xA0\r   1\rP\r 003   \rB\r01\r  U \r0004\r";
    Bytes data(254, 0);
    const Bytes second = hex("AA BB CC");
    data.insert(data.end(), second.begin(), second.end());
    const LynxArchive lynx = lynx_of(lynx_of_parts(directory, 1, data));
    ASSERT_EQ(lynx.fault, LYNX_DIRECTORY_WHOLE);
    ASSERT_EQ(lynx.entries.size(), 2u);
    EXPECT_EQ(lynx.entries[0].size, 2);
    EXPECT_EQ(lynx.entries[1].type, 0x83);
    EXPECT_EQ(lynx.entries[1].size, 3);
}

TEST(LynxFormat, LastBlockCountMissingOrWrong)
{
    const Bytes data = counted_bytes(254 + 100);
    // The last entry without its count: its data runs to the archive's end.
    const LynxArchive missing = lynx_of(lynx_of_parts(" 1 *LYNX*\r 1 \rA\r 2 \rP\r", 1, data));
    ASSERT_EQ(missing.entries.size(), 1u);
    EXPECT_EQ(missing.entries[0].last_block_count, -1);
    EXPECT_EQ(missing.entries[0].note, LYNX_LAST_COUNT_MISSING);
    EXPECT_EQ(missing.entries[0].size, 354);
    // A count of no byte, or of more than a block: the same.
    for (const char *count : {" 0 ", " 1 ", " 256 "}) {
        const std::string directory = std::string(" 1 *LYNX*\r 1 \rA\r 2 \rP\r") + count + "\r";
        const LynxArchive wrong = lynx_of(lynx_of_parts(directory, 1, data));
        ASSERT_EQ(wrong.entries.size(), 1u) << count;
        EXPECT_EQ(wrong.entries[0].note, LYNX_LAST_COUNT_WRONG) << count;
        EXPECT_EQ(wrong.entries[0].size, 354) << count;
    }
    // Before the last entry a count that is no number damages the entry.
    const LynxArchive damaged = lynx_of(lynx_of_parts(" 1 *LYNX*\r 2 \rA\r 2 \rP\rX\rB\r 1 \rP\r 5 \r", 1, data));
    EXPECT_EQ(damaged.fault, LYNX_ENTRY_DAMAGED);
    EXPECT_TRUE(damaged.entries.empty());
}

TEST(LynxFormat, DataCutShortAndOutside)
{
    // Three blocks said, one and a bit held; the next file past the end.
    const Bytes archive = lynx_of_parts(" 1 *LYNX*\r 2 \rA\r 3 \rP\r 100 \rB\r 1 \rP\r 10 \r", 1, counted_bytes(300));
    const LynxArchive lynx = lynx_of(archive);
    ASSERT_EQ(lynx.entries.size(), 2u);
    EXPECT_EQ(lynx.entries[0].note, LYNX_DATA_CUT);
    EXPECT_EQ(lynx.entries[0].expected_size, 2 * 254 + 99);
    EXPECT_EQ(lynx.entries[0].size, 300);
    EXPECT_EQ(lynx.entries[1].note, LYNX_DATA_OUTSIDE);
    EXPECT_EQ(lynx.entries[1].size, 0);
    // The directory's own blocks past the file's end.
    EXPECT_EQ(lynx_of(lynx_of_parts(" 9 *LYNX*\r 1 \rA\r 1 \rP\r 3 \r", 1, hex("01 08"))).fault,
              LYNX_BLOCKS_PAST_END);
}

TEST(LynxFormat, DirectoriesThatStopEarly)
{
    // A count of 65,535 over a directory of one entry; a count too large.
    const LynxArchive many = lynx_of(lynx_of_parts(" 1 *LYNX*\r 65535 \rA\r 1 \rP\r 3 \r", 1, hex("01 08")));
    EXPECT_EQ(many.file_count, 65535u);
    EXPECT_EQ(many.fault, LYNX_DIRECTORY_ENDS_EARLY);
    EXPECT_EQ(many.entries.size(), 1u);
    EXPECT_EQ(lynx_of(lynx_of_parts(" 1 *LYNX*\r 65536 \r", 1, {})).fault, LYNX_COUNT_DAMAGED);
    // A line without its carriage return inside an entry, at the end of
    // the directory's blocks and at the end of the file.
    EXPECT_EQ(lynx_of(lynx_of_parts(" 1 *LYNX*\r 1 \rA\r 1 ", 1, hex("01 08"))).fault, LYNX_ENTRY_CUT);
    Bytes cut = lynx_stub();
    const std::string tail = "\r 0 *LYNX*\r 1 \rA\r 1 \rP";
    cut.insert(cut.end(), tail.begin(), tail.end());
    EXPECT_EQ(lynx_of(cut).fault, LYNX_ENTRY_CUT);
    EXPECT_EQ(lynx_of(lynx_of_parts(" 1 *LYNX*\r 1 \rA\r 1 \rQ\r 3 \r", 1, {})).fault, LYNX_ENTRY_DAMAGED);
}

TEST(LynxFormat, Signature)
{
    const Bytes archive = lynx_archive({{"A", 'P', hex("01 08 00 00")}});
    for (std::size_t size = 0; size < 128; ++size) {
        const Bytes cut(archive.begin(), archive.begin() + static_cast<long>(std::min(size, archive.size())));
        const ExactCopy copy(cut);
        // The signature's line is whole from the carriage return after it.
        const std::size_t line_end = lynx_stub().size() + 1 + std::string(" 1  *LYNX XV  BY WILL CORLEY").size();
        EXPECT_EQ(has_lynx_signature(copy.image()), size > line_end) << size;
        parse_lynx(copy.image());
    }
    // A BASIC program whose text says LYNX is none, nor a line without it.
    EXPECT_FALSE(has_lynx_signature(ExactCopy(lynx_stub()).image()));
    EXPECT_FALSE(has_lynx_signature(ExactCopy(lynx_of_parts(" 1 *LYNCH*\r 0 \r", 1, {})).image()));
    EXPECT_FALSE(has_lynx_signature(ExactCopy(lynx_of_parts("LYNX 1\r 0 \r", 1, {})).image()));
    // Any load address: a VIC-20's stub too.
    Bytes vic = lynx_of_parts(" 1 *LYNX*\r 0 \r", 1, {});
    vic[0] = 0x01;
    vic[1] = 0x10;
    EXPECT_TRUE(has_lynx_signature(ExactCopy(vic).image()));
}

TEST(LynxFormat, FilesTogetherHoldNoMoreThanTheArchive)
{
    // A thousand entries that each claim 65,535 blocks: the first reads to
    // the archive's end, the rest lie past it, and all of them together
    // take no more bytes than the archive has.
    std::string directory = " 80  *LYNX XV  BY WILL CORLEY\r 1000 \r";
    for (int i = 0; i < 1000; ++i)
        directory += "X\r 65535 \rP\r 255 \r";
    const Bytes archive = lynx_of_parts(directory, 80, counted_bytes(5000));
    const LynxArchive lynx = lynx_of(archive);
    ASSERT_EQ(lynx.entries.size(), 1000u);
    std::int64_t total = 0;
    for (const LynxEntry &entry : lynx.entries)
        total += entry.size;
    EXPECT_EQ(lynx.entries[0].size, 5000);
    EXPECT_EQ(lynx.entries[0].note, LYNX_DATA_CUT);
    EXPECT_EQ(lynx.entries[1].note, LYNX_DATA_OUTSIDE);
    EXPECT_LE(total, static_cast<std::int64_t>(archive.size()));
}
