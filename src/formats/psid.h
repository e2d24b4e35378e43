// The PSID (and RSID) tune header: its fields at the offsets named here,
// read into a plain struct. Unlike the rest of the C64 formats, its words
// are big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "file_image.h"

// The signatures: PSID, and RSID for tunes that need a real C64 around
// them, which keep the same header layout.
inline constexpr char psid_signature[] = "PSID";
inline constexpr char rsid_signature[] = "RSID";
inline constexpr std::size_t psid_signature_length = sizeof psid_signature - 1;

// The header's fields, at their offsets from the start of the file.
inline constexpr std::int64_t psid_data_offset = 6;
inline constexpr std::int64_t psid_load_address = 8; // 0: the data's first two bytes give it
inline constexpr std::int64_t psid_init_address = 10;
inline constexpr std::int64_t psid_play_address = 12;
inline constexpr std::int64_t psid_songs = 14;
inline constexpr std::int64_t psid_start_song = 16;
inline constexpr std::int64_t psid_name = 22;
inline constexpr std::int64_t psid_author = 54;
inline constexpr std::int64_t psid_released = 86;
inline constexpr std::size_t psid_text_length = 32;

// A text field: its bytes up to its first zero byte, at most 32.
struct PsidText {
    char bytes[psid_text_length];
    std::size_t length;
};

// The header. Bytes past the end of a short file read as zero, so that a
// cut-off text ends at the end of the image and a missing word is 0.
// load_address is where the tune loads: the header's word, or where that
// is 0 the little-endian word that starts its data; -1 when the data
// starts past the end of the file.
struct PsidHeader {
    PsidText name;
    PsidText author;
    PsidText released;
    unsigned songs;
    unsigned start_song;
    unsigned init_address;
    unsigned play_address;
    unsigned data_offset;
    std::int64_t load_address;
};

// Whether the image starts with either signature.
bool has_psid_signature(const FileImage &image);

PsidHeader parse_psid_header(const FileImage &image);
