// The 1541's group code recording: the bits of a track as the drive's head
// reads them, decoded into the sectors' header and data blocks.
#pragma once

// A track is a ring of bits, most significant bit of each byte first. A sync
// mark is ten or more 1 bits in a row; the block after it starts at the first
// 0 bit. Each 4 bits of data are written as 5 bits of GCR, so that no more
// than eight 1 bits or two 0 bits follow one another inside a block, and a
// sync can never appear in one. After the drive documents (Immers/Neufeld,
// "Inside Commodore DOS", chapter 3) and Peter Schepers' G64.TXT (1.9):
//   header block: $08, checksum, sector, track, ID (second character first),
//                 $0F, $0F (8 bytes, 10 of GCR); checksum = sector ^ track ^ IDs
//   data block:   $07, 256 bytes, checksum (their XOR), $00, $00 (260, 325 of GCR)

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr unsigned gcr_sync_bits = 10;
inline constexpr std::uint8_t gcr_header_mark = 0x08;
inline constexpr std::uint8_t gcr_data_mark = 0x07;
inline constexpr std::size_t gcr_sector_bytes = 256;

// The decoded bytes of each block, in the order the block holds them.
inline constexpr std::size_t gcr_header_checksum = 1;
inline constexpr std::size_t gcr_header_sector = 2;
inline constexpr std::size_t gcr_header_track = 3;
inline constexpr std::size_t gcr_header_id2 = 4;
inline constexpr std::size_t gcr_header_id1 = 5;
inline constexpr std::size_t gcr_header_bytes = 8;
inline constexpr std::size_t gcr_data_bytes = 1 + gcr_sector_bytes + 1 + 2;

// The 5-bit code of each 4-bit value, and the value of each 5-bit code
// (0xFF for the 16 codes that are none).
inline constexpr std::uint8_t gcr_code_of_nibble[16] = {
    0x0A, 0x0B, 0x12, 0x13, 0x0E, 0x0F, 0x16, 0x17, 0x09, 0x19, 0x1A, 0x1B, 0x0D, 0x1D, 0x1E, 0x15,
};
inline constexpr std::uint8_t gcr_no_code = 0xFF;
inline constexpr std::uint8_t gcr_nibble_of_code[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x8, 0x0, 0x1, 0xFF, 0xC, 0x4, 0x5, //
    0xFF, 0xFF, 0x2,  0x3,  0xFF, 0xF,  0x6,  0x7,  0xFF, 0x9, 0xA, 0xB, 0xFF, 0xD, 0xE, 0xFF, //
};

// One sector as a header block and the data block after it on the track.
struct GcrSector {
    unsigned track;
    unsigned sector;
    std::uint8_t id[2]; // the disk ID, first character first
    bool header_ok;     // every code valid and the checksum holds
    bool data_found;    // the block after the header's is a data block
    bool data_ok;
    std::uint8_t data[gcr_sector_bytes];
    std::size_t bit; // where the header block starts on the track
};

// What a track holds: its sectors in the order found from its first bit,
// and what else is on it.
struct GcrTrack {
    std::vector<GcrSector> sectors;
    unsigned syncs;
    unsigned data_without_header; // data blocks after no header
    unsigned other_blocks;        // blocks neither header nor data: a format of another kind
    bool all_sync;                // every bit is 1: a sync that never ends
};

// Decodes the ring of bits bits that starts at bit first of bytes (which
// holds first + bits bits at least). Every block is read as the drive reads
// it, wrapping from the ring's last bit to its first; the work is linear in
// bits, whatever they hold.
GcrTrack decode_gcr_track(const std::uint8_t *bytes, std::size_t first, std::size_t bits);

// Where a track read for more than one turn of the disk (as a NIB holds it)
// first repeats: the bit where its first header block starts, and the bits
// of one turn from there, found where the same header comes round again;
// false where no header does.
bool gcr_revolution(const std::uint8_t *bytes, std::size_t bits, std::size_t &first, std::size_t &turn);
