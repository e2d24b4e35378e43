// The C64 ROM loader's reading of a TAP's pulses: pilots, countdowns,
// bytes and end-of-data markers, and the files that LOAD finds in them.
#pragma once

#include <cstdint>
#include <vector>

#include "file_image.h"
#include "formats/tap.h"

// A pulse as the loader tells it apart, by the thresholds its block's
// pilot gave: short, medium, long, or none of them (a read error).
enum TapPulse { /* ORDER TAPPULSE */
    PULSE_SHORT,
    PULSE_MEDIUM,
    PULSE_LONG,
    PULSE_NONE
};

// The thresholds of one block, from the mean of its pilot's short
// pulses; tape speed drifts, so each block has its own.
struct TapThresholds {
    std::uint32_t shortest; // below: none
    std::uint32_t short_medium; // below: short
    std::uint32_t medium_long; // below: medium
    std::uint32_t longest; // below: long; from here on: none
};
TapThresholds thresholds_from_pilot(std::uint32_t mean_short);
TapPulse classify_pulse(const TapThresholds &thresholds, std::uint32_t cycles);

// Fewer pulses of the pilot's length than this are no pilot: the second
// copy of a block has 79 of them before it.
inline constexpr unsigned tap_pilot_minimum = 32;

// How a block's reading ended.
enum TapBlockEnd { /* ORDER TAPBLOCKEND */
    BLOCK_WHOLE, // its end-of-data marker
    BLOCK_CUT // a pulse that fits no threshold, or the tape's end
};

// One block as the loader reads it: the first copy (countdown $89 to
// $81) or the repeated one ($09 to $01), its bytes without the countdown
// and the checksum, whether the checksum holds, and where it lies.
struct TapBlock {
    bool repeated;
    std::vector<std::uint8_t> bytes;
    bool checksum_holds;
    unsigned parity_errors;
    TapBlockEnd end;
    std::uint64_t start_cycle; // its pilot's first pulse
    std::uint64_t end_cycle;
};

// A stretch of the tape between blocks that holds no block: pulses not
// in the ROM loader's format (a turbo loader's, or noise), or only a
// leader with no block after it. Pauses are not counted.
struct TapStretch {
    bool leader_only;
    std::uint64_t start_cycle;
    std::uint64_t end_cycle;
    std::uint64_t pulses;
};

// Fewer pulses outside every pilot and block than this are no stretch
// (noise between blocks); a leader of fewer pulses than the other is the
// tail of the block before it.
inline constexpr std::uint64_t tap_stretch_minimum = 64;
inline constexpr std::uint64_t tap_leader_minimum = 2000;

struct TapReading {
    std::vector<TapBlock> blocks;
    std::vector<TapStretch> stretches;
    std::uint64_t total_cycles;
    std::uint64_t pulses;
};

// Reads every pulse once, so that the work is linear in the image's
// size whatever it holds; each byte read takes 20 pulses, so the blocks
// together hold less than a twentieth of the image.
TapReading read_tap_blocks(const FileImage &image, const TapHeader &header);

// How one copy of a block read: not there, its checksum holding or not,
// or cut short by a read error.
enum TapCopy { /* ORDER TAPCOPY */
    COPY_MISSING,
    COPY_HOLDS,
    COPY_BAD_CHECKSUM,
    COPY_CUT
};

// A header's or a file's data: how its two copies read, and which one
// gave the bytes (0 or 1; the first that holds, or the first there).
struct TapCopies {
    TapCopy copy[2];
    int used;
};

// A file as LOAD finds it: its header (type 0 for data with none before
// it), name without the blanks that fill it, addresses, how its blocks
// read, its bytes and where it lies. A program's bytes have its start
// address in front, as a PRG's; a data file's are its blocks' data up
// to the zero byte that ends the last.
struct TapFile {
    unsigned type;
    std::uint8_t name[tap_name_length];
    unsigned name_length;
    unsigned start_address;
    unsigned end_address;
    TapCopies header;
    TapCopies data; // a data file's: the worst of its blocks
    unsigned data_blocks; // a data file's blocks
    bool has_data;
    std::vector<std::uint8_t> bytes;
    std::uint64_t start_cycle;
    std::uint64_t end_cycle;
};

// A TAP's files and stretches, in the order of the tape. A tape holds a
// few dozen files; one that makes thousands of tiny blocks lists the
// first tap_listed_files files and stretches, and counts the rest.
inline constexpr std::size_t tap_listed_files = 4096;
struct TapContents {
    TapHeader header;
    std::vector<TapFile> files;
    std::vector<TapStretch> stretches;
    std::size_t files_left_out;
    std::size_t stretches_left_out;
    std::uint64_t total_cycles;
};
TapContents read_tap(const FileImage &image);

// The type byte that a disk's directory would give such a file: SEQ for
// a data file, PRG for the rest.
std::uint8_t tap_file_type_byte(const TapFile &file);
