// The NIB disk image: a 1541 disk's half tracks as a parallel cable reads
// them, more than one turn of each, at the offsets named here.
#pragma once

// As nibtools (Markus Brenner's and Pete Rittwage's MNIB) writes it, after
// their file reader and luigidifraia.wordpress.com's "IECHost track nibbling
// with a 1571 drive: NIB file support": the signature, a version byte, a
// byte that is 1 when every half track was read, then from $10 two bytes a
// track read (its half-track number, twice its track, and its density: the
// speed zone in the low two bits), up to 120 of them or a zero; from $100,
// $2000 bytes for each of them in that order.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "file_image.h"

inline constexpr char nib_signature[] = "MNIB-1541-RAW";
inline constexpr std::size_t nib_signature_length = sizeof nib_signature - 1;

inline constexpr std::int64_t nib_version = 13;
inline constexpr std::int64_t nib_half_tracks_flag = 15;
inline constexpr std::int64_t nib_track_entries = 0x10; // two bytes each
inline constexpr std::int64_t nib_entry_half_track = 0;
inline constexpr std::int64_t nib_entry_density = 1;
inline constexpr std::int64_t nib_track_data = 0x100;
inline constexpr std::int64_t nib_track_size = 0x2000;
inline constexpr unsigned nib_most_entries = (nib_track_data - nib_track_entries) / 2;
inline constexpr unsigned nib_zone_bits = 0x03;

struct NibTrack {
    unsigned track;
    bool half;
    unsigned speed; // the zone
    const std::uint8_t *bytes; // nullptr when the file ends before them
    std::size_t bytes_read;    // nib_track_size, or fewer where the file ends
};

struct NibImage {
    unsigned version;
    bool half_tracks; // the header says every half track was read
    std::vector<NibTrack> tracks;
};

bool has_nib_signature(const FileImage &image);

// Reads the header and each track's place. Never reads outside the image.
NibImage parse_nib(const FileImage &image);
