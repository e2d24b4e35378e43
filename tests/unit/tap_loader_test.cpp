// The ROM loader's reading of TAP pulses, on tapes that the test encoder
// lays out from the ROM's format: thresholds, copies, damage, drift,
// turbo stretches and tapes that hold no block at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "disk/tap_loader.h"
#include "fixtures.h"
#include "tap_encoder.h"

static Bytes program_bytes(std::size_t count)
{
    Bytes bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i * 7 + 3));
    return bytes;
}

static TapContents read_image(const Bytes &image)
{
    const ExactCopy copy(image);
    return read_tap(copy.image());
}

static std::string name_of(const TapFile &file)
{
    return std::string(reinterpret_cast<const char *>(file.name), file.name_length);
}

static Bytes with_address(unsigned start, const Bytes &data)
{
    Bytes bytes(data.size() + 2);
    bytes[0] = static_cast<std::uint8_t>(start & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(start >> 8);
    std::copy(data.begin(), data.end(), bytes.begin() + 2);
    return bytes;
}

TEST(TapLoader, PulsesByThePilotsThresholds)
{
    // A pilot of the ROM's 0x30 units: 384 cycles.
    const TapThresholds thresholds = thresholds_from_pilot(384);
    struct Case {
        std::uint32_t cycles;
        TapPulse pulse;
    };
    const Case cases[] = {
        {100, PULSE_NONE},   {384, PULSE_SHORT}, {440, PULSE_SHORT}, {0x42 * 8, PULSE_MEDIUM},
        {0x56 * 8, PULSE_LONG}, {760, PULSE_LONG}, {2000, PULSE_NONE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(classify_pulse(thresholds, c.cycles), c.pulse) << c.cycles;
}

TEST(TapLoader, ProgramAsLoadFindsIt)
{
    const Bytes data = program_bytes(300);
    TapEncoder tape;
    tape.program(1, "HELLO", 0x0801, data);
    const TapContents contents = read_image(tape.image());
    ASSERT_EQ(contents.files.size(), 1u);
    const TapFile &file = contents.files[0];
    EXPECT_EQ(file.type, 1u);
    EXPECT_EQ(name_of(file), "HELLO");
    EXPECT_EQ(file.start_address, 0x0801u);
    EXPECT_EQ(file.end_address, 0x0801u + 300);
    EXPECT_TRUE(file.has_data);
    EXPECT_EQ(file.bytes, with_address(0x0801, data));
    for (const TapCopies *copies : {&file.header, &file.data}) {
        EXPECT_EQ(copies->copy[0], COPY_HOLDS);
        EXPECT_EQ(copies->copy[1], COPY_HOLDS);
        EXPECT_EQ(copies->used, 0);
    }
    // It starts with the header's pilot, the tape's first pulse, and ends
    // with the data's second copy, before the trailer of 78 short pulses.
    EXPECT_EQ(file.start_cycle, 0u);
    EXPECT_EQ(file.end_cycle, contents.total_cycles - 78u * 0x30 * 8);
    EXPECT_TRUE(contents.stretches.empty());
}

TEST(TapLoader, EveryVersionReadsTheSame)
{
    const Bytes data = program_bytes(40);
    for (const unsigned version : {0u, 1u, 2u}) {
        TapEncoder tape(version);
        tape.program(3, "CODE", 0xC000, data).pause(100000);
        tape.program(1, "NEXT", 0x0801, data);
        const TapContents contents = read_image(tape.image());
        ASSERT_EQ(contents.files.size(), 2u) << version;
        EXPECT_EQ(contents.header.version, version);
        EXPECT_EQ(contents.files[0].bytes, with_address(0xC000, data)) << version;
        EXPECT_EQ(name_of(contents.files[1]), "NEXT") << version;
    }
}

TEST(TapLoader, SpeedTakenFromEachPilot)
{
    // A tape slow by 15%, fast by 15%, and one whose header and data were
    // read at different speeds: a medium pulse of the slow part is longer
    // than a long one of the fast part.
    const Bytes data = program_bytes(64);
    for (const double speed : {0.85, 1.15}) {
        TapEncoder tape(1, speed);
        tape.program(1, "DRIFT", 0x0801, data);
        const TapContents contents = read_image(tape.image());
        ASSERT_EQ(contents.files.size(), 1u) << speed;
        EXPECT_EQ(contents.files[0].bytes, with_address(0x0801, data)) << speed;
    }
    TapEncoder tape(1, 0.8);
    tape.block(TapEncoder::header_block(1, "MIXED", 0x0801, 0x0801 + 64), 0x6A00).pause(300000);
    tape.speed = 1.2;
    tape.block(data, 0x1A00);
    const TapContents contents = read_image(tape.image());
    ASSERT_EQ(contents.files.size(), 1u);
    EXPECT_EQ(contents.files[0].bytes, with_address(0x0801, data));
}

TEST(TapLoader, WhichCopyIsUsed)
{
    const Bytes data = program_bytes(50);
    struct Case {
        bool bad_first, bad_second;
        TapCopy first, second;
        int used;
    };
    const Case cases[] = {
        {false, false, COPY_HOLDS, COPY_HOLDS, 0},
        {true, false, COPY_BAD_CHECKSUM, COPY_HOLDS, 1},
        {false, true, COPY_HOLDS, COPY_BAD_CHECKSUM, 0},
        {true, true, COPY_BAD_CHECKSUM, COPY_BAD_CHECKSUM, 0},
    };
    for (const Case &c : cases) {
        TapEncoder tape;
        tape.block(TapEncoder::header_block(3, "COPIES", 0x1000, 0x1000 + 50), 0x6A00).pause(300000);
        tape.block(data, 0x1A00, c.bad_first, c.bad_second);
        const TapContents contents = read_image(tape.image());
        ASSERT_EQ(contents.files.size(), 1u);
        const TapCopies &copies = contents.files[0].data;
        EXPECT_EQ(copies.copy[0], c.first) << c.bad_first << c.bad_second;
        EXPECT_EQ(copies.copy[1], c.second) << c.bad_first << c.bad_second;
        EXPECT_EQ(copies.used, c.used) << c.bad_first << c.bad_second;
        EXPECT_EQ(contents.files[0].bytes, with_address(0x1000, data));
    }
}

TEST(TapLoader, ParityErrorAndCutCopy)
{
    const Bytes data = program_bytes(20);
    // A wrong check bit in the first copy's fifth byte: that copy fails,
    // the second gives the bytes.
    {
        TapEncoder tape;
        tape.block(TapEncoder::header_block(3, "PARITY", 0x1000, 0x1000 + 20), 0x6A00).pause(300000);
        tape.pilot(0x1A00);
        for (unsigned count = 9; count >= 1; --count)
            tape.byte(static_cast<std::uint8_t>(0x80 | count));
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i < data.size(); ++i) {
            tape.byte(data[i], i != 4);
            sum ^= data[i];
        }
        tape.byte(sum).end_of_data().pilot(79).copy(data, true).pilot(78);
        const TapContents contents = read_image(tape.image());
        ASSERT_EQ(contents.files.size(), 1u);
        EXPECT_EQ(contents.files[0].data.copy[0], COPY_BAD_CHECKSUM);
        EXPECT_EQ(contents.files[0].data.used, 1);
    }
    // A pulse no threshold takes, in the middle of the first copy: the
    // copy is cut there, the second one read.
    {
        TapEncoder tape;
        tape.block(TapEncoder::header_block(3, "CUT", 0x1000, 0x1000 + 20), 0x6A00).pause(300000);
        tape.pilot(0x1A00);
        for (unsigned count = 9; count >= 1; --count)
            tape.byte(static_cast<std::uint8_t>(0x80 | count));
        for (std::size_t i = 0; i < 10; ++i)
            tape.byte(data[i]);
        tape.pulse(0xF0).pilot(79).copy(data, true).pilot(78);
        const TapContents contents = read_image(tape.image());
        ASSERT_EQ(contents.files.size(), 1u);
        EXPECT_EQ(contents.files[0].data.copy[0], COPY_CUT);
        EXPECT_EQ(contents.files[0].data.copy[1], COPY_HOLDS);
        EXPECT_EQ(contents.files[0].bytes, with_address(0x1000, data));
    }
}

// Pulses of a turbo loader's lengths, none a run of one length.
static void turbo_pulses(TapEncoder &tape, unsigned count)
{
    std::uint32_t state = 12345;
    for (unsigned i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        tape.pulse(0x18 + (state >> 16) % 0x20);
    }
}

TEST(TapLoader, TurboStretchBetweenFiles)
{
    const Bytes data = program_bytes(30);
    TapEncoder tape;
    tape.program(1, "LOADER", 0x0801, data).pause(200000);
    const std::uint64_t before = read_image(tape.image()).total_cycles;
    turbo_pulses(tape, 5000);
    tape.pause(200000).program(3, "AFTER", 0x2000, data);
    const TapContents contents = read_image(tape.image());
    ASSERT_EQ(contents.files.size(), 2u);
    EXPECT_EQ(name_of(contents.files[1]), "AFTER");
    ASSERT_EQ(contents.stretches.size(), 1u);
    const TapStretch &stretch = contents.stretches[0];
    EXPECT_FALSE(stretch.leader_only);
    EXPECT_EQ(stretch.pulses, 5000u);
    // It starts after the pause that follows the loader's trailer, which
    // is the loader's.
    EXPECT_EQ(stretch.start_cycle, before);
    EXPECT_GT(contents.files[1].start_cycle, stretch.end_cycle);
}

TEST(TapLoader, NothingButPilotOrNoise)
{
    // A tape of only pilot: one leader, no file.
    {
        TapEncoder tape;
        tape.pilot(100000);
        const TapContents contents = read_image(tape.image());
        EXPECT_TRUE(contents.files.empty());
        ASSERT_EQ(contents.stretches.size(), 1u);
        EXPECT_TRUE(contents.stretches[0].leader_only);
        EXPECT_EQ(contents.stretches[0].pulses, 100000u);
    }
    // Random pulse bytes: one stretch, no file.
    {
        TapEncoder tape;
        std::uint32_t state = 99;
        for (int i = 0; i < 300000; ++i) {
            state = state * 1103515245u + 12345u;
            tape.data.push_back(static_cast<std::uint8_t>(1 + (state >> 16) % 255));
        }
        const TapContents contents = read_image(tape.image());
        EXPECT_TRUE(contents.files.empty());
        ASSERT_EQ(contents.stretches.size(), 1u);
        EXPECT_FALSE(contents.stretches[0].leader_only);
    }
}

TEST(TapLoader, DataFileAndEndOfTape)
{
    // A data file: its header (type 4), then blocks of type 2 with 191
    // bytes each, the last filled with zero bytes after the data.
    Bytes text;
    for (int i = 0; i < 250; ++i)
        text.push_back(static_cast<std::uint8_t>('A' + i % 26));
    Bytes first(1, 2), second(1, 2);
    first.insert(first.end(), text.begin(), text.begin() + 191);
    second.insert(second.end(), text.begin() + 191, text.end());
    second.resize(192, 0);
    TapEncoder tape;
    tape.block(TapEncoder::header_block(4, "NOTES", 0x033C, 0x03FC), 0x6A00).pause(300000);
    tape.block(first, 0x1A00).pause(100000).block(second, 0x1A00).pause(300000);
    tape.block(TapEncoder::header_block(5, "", 0x033C, 0x03FC), 0x6A00);
    const TapContents contents = read_image(tape.image());
    ASSERT_EQ(contents.files.size(), 2u);
    EXPECT_EQ(contents.files[0].type, 4u);
    EXPECT_EQ(contents.files[0].data_blocks, 2u);
    EXPECT_EQ(contents.files[0].bytes, text);
    EXPECT_EQ(tap_file_type_byte(contents.files[0]), 0x81);
    EXPECT_EQ(contents.files[1].type, 5u);
    EXPECT_FALSE(contents.files[1].has_data);
}

TEST(TapLoader, DataWithoutHeaderAndMissingData)
{
    const Bytes data = program_bytes(25);
    TapEncoder tape;
    tape.block(data, 0x1A00).pause(300000);
    tape.block(TapEncoder::header_block(1, "ALONE", 0x0801, 0x0801 + 25), 0x6A00);
    const TapContents contents = read_image(tape.image());
    ASSERT_EQ(contents.files.size(), 2u);
    EXPECT_EQ(contents.files[0].type, 0u);
    EXPECT_EQ(contents.files[0].bytes, data);
    EXPECT_EQ(name_of(contents.files[1]), "ALONE");
    EXPECT_FALSE(contents.files[1].has_data);
    EXPECT_EQ(contents.files[1].data.copy[0], COPY_MISSING);
}

TEST(TapLoader, DataSizeBoundsThePulses)
{
    const Bytes data = program_bytes(30);
    TapEncoder tape;
    tape.program(1, "FIRST", 0x0801, data).pause(100000);
    const std::size_t first_size = tape.data.size();
    tape.program(1, "SECOND", 0x0801, data);
    // A size that says less than the file holds ends the pulses there;
    // one that says more ends them at the file's end.
    Bytes shorter = tape.image();
    shorter[16] = static_cast<std::uint8_t>(first_size & 0xFF);
    shorter[17] = static_cast<std::uint8_t>(first_size >> 8 & 0xFF);
    shorter[18] = static_cast<std::uint8_t>(first_size >> 16 & 0xFF);
    shorter[19] = 0;
    EXPECT_EQ(read_image(shorter).files.size(), 1u);
    Bytes longer = tape.image();
    longer[19] = 0x7F;
    EXPECT_EQ(read_image(longer).files.size(), 2u);
    // A long pulse cut off by the end reads nothing past it.
    Bytes cut = TapEncoder().image();
    cut.push_back(0);
    cut.push_back(0x10);
    cut[16] = 2;
    EXPECT_TRUE(read_image(cut).files.empty());
}

TEST(TapLoader, ThousandsOfTinyBlocksListedUpToTheLimit)
{
    // 5000 blocks of no bytes, each after a pilot of 40 pulses: a file
    // each, of which the first 4096 are listed and the rest counted.
    TapEncoder tape;
    for (int i = 0; i < 5000; ++i)
        tape.pilot(40).copy(Bytes{}, false);
    const TapContents contents = read_image(tape.image());
    EXPECT_EQ(contents.files.size(), tap_listed_files);
    EXPECT_EQ(contents.files_left_out, 5000 - tap_listed_files);
    EXPECT_EQ(contents.files[0].type, 0u);
    EXPECT_TRUE(contents.files[0].bytes.empty());
}

// However a tape's pulses run, its files' bytes together stay below a
// twentieth of the image: each byte takes 20 pulses of a byte or more.
TEST(TapLoader, FilesTogetherWithinTheImage)
{
    TapEncoder tape;
    std::uint32_t state = 7;
    for (int i = 0; i < 200; ++i) {
        Bytes data(1 + i * 13 % 700);
        for (std::uint8_t &value : data)
            value = static_cast<std::uint8_t>(state = state * 1103515245u + 12345u);
        tape.block(data, 40 + i % 90, i % 3 == 0, i % 5 == 0);
        if (i % 7 == 0)
            turbo_pulses(tape, 500);
    }
    const Bytes image = tape.image();
    const TapContents contents = read_image(image);
    std::size_t total = 0;
    for (const TapFile &file : contents.files)
        total += file.bytes.size();
    EXPECT_GT(total, 0u);
    EXPECT_LE(total * 20, image.size());
}
