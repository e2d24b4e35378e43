// A small encoder of the C64 ROM's tape format into a TAP image, written
// from the format's description, for the tests of the tape reader.
#pragma once

#include <cstdint>
#include <string>

#include "fixtures.h"

// Pulses as a TAP stores them, and the whole image around them. Lengths
// are in TAP units of 8 cycles, the ROM's own 0x30, 0x42 and 0x56 unless
// told; speed scales every pulse, as a tape that runs slow or fast.
struct TapEncoder {
    explicit TapEncoder(unsigned version = 1, double speed = 1.0);

    TapEncoder &pulse(unsigned units);
    // A pause of that many cycles: an overflow byte (and in versions 1
    // and 2 its 24 bits of cycles); in version 2 two, of half the cycles.
    TapEncoder &pause(std::uint32_t cycles);
    TapEncoder &pilot(unsigned count);
    // One byte after its new-data marker: 8 bits from bit 0, odd check bit.
    TapEncoder &byte(std::uint8_t value, bool good_parity = true);
    TapEncoder &end_of_data();
    // One copy of a block: countdown ($89.. or $09..), bytes, checksum,
    // end-of-data marker.
    TapEncoder &copy(const Bytes &data, bool repeated, int bad_checksum = 0);
    // A block as the ROM saves it: pilot, first copy, 79 short pulses,
    // repeated copy, 78 short pulses.
    TapEncoder &block(const Bytes &data, unsigned pilot_pulses, bool bad_first = false, bool bad_second = false);
    // A header block of 192 bytes (type, start, end, name filled with
    // blanks) with its long pilot, a pause, and the data block after it.
    TapEncoder &program(std::uint8_t type, const std::string &name, unsigned start, const Bytes &data);
    static Bytes header_block(std::uint8_t type, const std::string &name, unsigned start, unsigned end);

    // The image: signature, version, machine, video, the data's size.
    Bytes image() const;

    unsigned version;
    double speed;
    unsigned short_units = 0x30;
    unsigned medium_units = 0x42;
    unsigned long_units = 0x56;
    Bytes data;
    // The cycles of the tape so far, pauses included, for the place of
    // what comes next.
    std::uint64_t cycles = 0;
};

// Seconds of a C64's PAL clock, as the listing writes them: "%.1f".
std::string pal_seconds(std::uint64_t cycles);
