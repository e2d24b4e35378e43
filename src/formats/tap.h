// The TAP tape image: its 20-byte header, the pulses it stores one after
// another, and what the C64's ROM writes in them, all named here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "file_image.h"

// The signatures of a C64's tape and a C16's (or Plus/4's), 12 bytes
// each at the start of the image.
inline constexpr char tap_c64_signature[] = "C64-TAPE-RAW";
inline constexpr char tap_c16_signature[] = "C16-TAPE-RAW";
inline constexpr std::size_t tap_signature_length = sizeof tap_c64_signature - 1;

// The header's fields, at their offsets from the start of the image.
inline constexpr std::int64_t tap_version = 12; // 0, 1 or 2
inline constexpr std::int64_t tap_machine = 13; // 0 C64, 1 VIC-20, 2 C16/Plus/4 (version 1 and later)
inline constexpr unsigned tap_machine_vic20 = 1;
inline constexpr unsigned tap_machine_c16 = 2;
inline constexpr std::int64_t tap_video = 14; // 0 PAL, 1 NTSC, 2 old NTSC, 3 PAL-N
inline constexpr std::int64_t tap_data_size = 16; // 32 bits, little-endian
inline constexpr std::int64_t tap_first_pulse = 20;

// A pulse byte counts units of 8 clock cycles; 0 is an overflow, in
// version 0 a pulse too long for a byte (taken as 2500 units, as mtap2
// writes them), in versions 1 and 2 followed by 24 bits of cycles.
inline constexpr std::uint32_t tap_cycles_per_unit = 8;
inline constexpr std::uint8_t tap_overflow = 0;
inline constexpr std::uint32_t tap_version0_overflow_cycles = 2500 * tap_cycles_per_unit;
inline constexpr std::int64_t tap_long_pulse_bytes = 3;

// Version 2 stores half waves, two to a pulse.
inline constexpr unsigned tap_half_wave_version = 2;

struct TapHeader {
    bool c16; // the C16's signature
    unsigned version;
    unsigned machine;
    unsigned video;
    std::uint32_t data_size; // as the header says
    std::int64_t data_end; // where the pulses end: the data size, or the image's end if sooner
    std::uint32_t clock_hz; // the machine's clock by its video standard
};

// Whether the image starts with either signature.
bool has_tap_signature(const FileImage &image);

TapHeader parse_tap_header(const FileImage &image);

// Where a reading of the pulses stands: the next byte, and the cycles
// of the tape before it.
struct TapCursor {
    std::int64_t at;
    std::uint64_t cycles;
};

inline TapCursor first_tap_pulse()
{
    return TapCursor{tap_first_pulse, 0};
}

// The next pulse's length in cycles, moving the cursor past it (a whole
// wave in version 2, two half waves added); false at the end of the data.
bool next_tap_pulse(const FileImage &image, const TapHeader &header, TapCursor &cursor, std::uint32_t &cycles);

// What the C64's ROM writes on a tape, as a TAP holds it: the pulses of
// 0x30, 0x42 and 0x56 units (short, medium, long), the countdown before
// the bytes of each block's first copy ($89 down to $81) and of its
// repeated copy ($09 down to $01), and the header block's fields.
inline constexpr unsigned tap_rom_short_units = 0x30;
inline constexpr unsigned tap_rom_medium_units = 0x42;
inline constexpr unsigned tap_rom_long_units = 0x56;
inline constexpr unsigned tap_countdown_length = 9;
inline constexpr std::uint8_t tap_first_countdown = 0x89;
inline constexpr std::uint8_t tap_repeated_countdown = 0x09;

// The header's file types.
inline constexpr unsigned tap_basic_program = 1; // relocated to the start of BASIC
inline constexpr unsigned tap_data_block = 2; // a block of a data file
inline constexpr unsigned tap_program = 3; // loaded where it was saved from
inline constexpr unsigned tap_data_header = 4; // a data (SEQ) file's header
inline constexpr unsigned tap_end_of_tape = 5;

// The header block's fields, at their offsets in its 192 bytes.
inline constexpr std::size_t tap_header_size = 192;
inline constexpr std::size_t tap_header_type = 0;
inline constexpr std::size_t tap_header_start = 1; // 16 bits, little-endian
inline constexpr std::size_t tap_header_end = 3; // the byte after the last
inline constexpr std::size_t tap_header_name = 5;
inline constexpr std::size_t tap_name_length = 16;
