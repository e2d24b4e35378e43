// The G64 and G71 disk images: the raw GCR bits of each half track of a
// 1541 or 1571 disk, found by the header's tables at the offsets named here.
#pragma once

// After Peter Schepers' G64.TXT (revision 1.9, ist.uwaterloo.ca/~schepers/
// formats/G64.TXT) and VICE's manual (chapter "The G64 GCR-encoded disk
// image format"): the signature, a version byte, the count of half-track
// entries (84 on a G64; 168 on a G71, the first side's 84 then the second's),
// the longest track a data area holds, then one 32-bit offset a half track
// (0 for none), then one 32-bit speed a half track: 0 to 3 a speed zone,
// anything else an offset to a map of a zone for each byte. At each offset,
// the track's length in bytes (16 bits) and its bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "file_image.h"

inline constexpr char g64_signature[] = "GCR-1541";
inline constexpr char g71_signature[] = "GCR-1571";
inline constexpr std::size_t g64_signature_length = sizeof g64_signature - 1;

inline constexpr std::int64_t g64_version = 8;
inline constexpr std::int64_t g64_entries = 9;          // half tracks in the tables
inline constexpr std::int64_t g64_longest_track = 10;   // 16 bits
inline constexpr std::int64_t g64_track_offsets = 12;   // 32 bits each, then the speeds
inline constexpr std::int64_t g64_table_entry_size = 4;
inline constexpr std::int64_t g64_track_length = 0;     // at a track's offset, 16 bits
inline constexpr std::int64_t g64_track_bytes = 2;
inline constexpr unsigned g71_side_entries = 84;        // a G71's second side starts here
inline constexpr unsigned g71_first_track_of_side_two = 36;
inline constexpr std::uint32_t g64_zones = 4;           // speeds below are zones

// Why a half track's bytes are not read as the tables say.
enum G64TrackProblem { /* ORDER G64TRACKPROBLEM */
    G64_TRACK_READ,
    G64_TRACK_OUTSIDE,    // its offset or its bytes lie past the file's end, or inside the tables
    G64_TRACK_OVERLAPS,   // its bytes overlap an earlier track's
    G64_TRACK_TOO_LONG    // its length is past the longest the header states: read to that
};

// One half track that the tables give an offset for. track counts from 1
// as its drive numbers them (36 to 70 the second side of a G71).
struct G64Track {
    unsigned track;
    bool half; // a half track, between track and track + 1
    // A G71's first side past track 35, which a 1571 disk does not use
    // (its tracks 36 on are the second side's).
    bool spare;
    std::uint32_t offset;
    unsigned length;     // as stored
    std::uint32_t speed; // a zone below g64_zones, else the offset of a map
    G64TrackProblem problem;
    unsigned overlapped_track; // for G64_TRACK_OVERLAPS: the earlier one's
    bool overlapped_half;
    const std::uint8_t *bytes; // what is read: within the file and the longest length
    std::size_t bytes_read;
};

struct G64Image {
    bool is_1571;
    unsigned version;
    unsigned entries;
    unsigned longest_track;
    bool tables_cut; // the file ends inside its tables: only the entries it holds whole
    std::vector<G64Track> tracks;
};

// Whether the image starts with a G64's signature, or a G71's.
bool has_g64_signature(const FileImage &image);
bool has_g71_signature(const FileImage &image);

// Reads the header and the tables. Never reads outside the image, and each
// track's bytes lie inside it.
G64Image parse_g64(const FileImage &image);
