// Reads a TAP tape's header and its pulses, never outside the image: the
// data size comes from the tape and may say anything. The layout is that
// of Per Hakan Sundell's and Markus Brenner's TAP document (C64-TAPE-RAW,
// versions 0 to 2) as kept in the VICE manual, "The TAP format".
#include "formats/tap.h"

#include <cstring>

bool has_tap_signature(const FileImage &image)
{
    return image_holds(image, 0, static_cast<std::int64_t>(tap_signature_length)) &&
           (std::memcmp(image.bytes, tap_c64_signature, tap_signature_length) == 0 ||
            std::memcmp(image.bytes, tap_c16_signature, tap_signature_length) == 0);
}

// The clock of each machine by its video standard, in cycles a second:
// a C64's PAL, NTSC, old NTSC and PAL-N; a VIC-20's and a C16's PAL and
// NTSC. A number the format does not list is taken as PAL.
static std::uint32_t tape_clock(unsigned machine, unsigned video)
{
    static const std::uint32_t c64_clocks[] = {985248, 1022727, 1022727, 1023440};
    static const std::uint32_t vic20_clocks[] = {1108405, 1022727};
    static const std::uint32_t c16_clocks[] = {886724, 894886};
    if (machine == tap_machine_c16)
        return c16_clocks[video == 1 ? 1 : 0];
    if (machine == tap_machine_vic20)
        return vic20_clocks[video == 1 ? 1 : 0];
    return c64_clocks[video < 4 ? video : 0];
}

TapHeader parse_tap_header(const FileImage &image)
{
    TapHeader header{};
    header.c16 = image_holds(image, 0, static_cast<std::int64_t>(tap_signature_length)) &&
                 std::memcmp(image.bytes, tap_c16_signature, tap_signature_length) == 0;
    header.version = image_byte(image, tap_version);
    header.machine = image_byte(image, tap_machine);
    header.video = image_byte(image, tap_video);
    header.data_size = static_cast<std::uint32_t>(image_le16(image, tap_data_size)) |
                       static_cast<std::uint32_t>(image_le16(image, tap_data_size + 2)) << 16;
    const std::int64_t stated = tap_first_pulse + static_cast<std::int64_t>(header.data_size);
    header.data_end = stated < image.size ? stated : image.size;
    if (header.data_end < tap_first_pulse)
        header.data_end = tap_first_pulse;
    header.clock_hz = tape_clock(header.c16 ? tap_machine_c16 : header.machine, header.video);
    return header;
}

// One stored value: a byte of units, or an overflow and what it means.
static bool next_value(const FileImage &image, const TapHeader &header, TapCursor &cursor, std::uint32_t &cycles)
{
    if (cursor.at >= header.data_end)
        return false;
    const unsigned value = image.bytes[cursor.at++];
    if (value != tap_overflow) {
        cycles = value * tap_cycles_per_unit;
    } else if (header.version == 0) {
        cycles = tap_version0_overflow_cycles;
    } else {
        // A long pulse cut off by the end of the data ends it.
        if (cursor.at + tap_long_pulse_bytes > header.data_end) {
            cursor.at = header.data_end;
            return false;
        }
        cycles = image_le16(image, cursor.at) | image_byte(image, cursor.at + 2) << 16;
        cursor.at += tap_long_pulse_bytes;
    }
    cursor.cycles += cycles;
    return true;
}

bool next_tap_pulse(const FileImage &image, const TapHeader &header, TapCursor &cursor, std::uint32_t &cycles)
{
    if (!next_value(image, header, cursor, cycles))
        return false;
    if (header.version == tap_half_wave_version) {
        std::uint32_t second = 0;
        if (next_value(image, header, cursor, second))
            cycles += second;
    }
    return true;
}
