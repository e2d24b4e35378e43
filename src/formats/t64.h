// The T64 tape image: its header and its directory entries, at the
// offsets named here, read into plain structs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "file_image.h"

// The signature at the start of every tape ("C64S tape image file" and
// the like; only its first three bytes are tested).
inline constexpr char t64_signature[] = "C64";
inline constexpr std::size_t t64_signature_length = sizeof t64_signature - 1;

// The header's fields, at their offsets from the start of the image.
inline constexpr std::int64_t t64_max_entries = 34; // slots in the directory, 16 bits
inline constexpr std::int64_t t64_used_entries = 36; // 16 bits
inline constexpr std::int64_t t64_tape_name = 40;
inline constexpr std::size_t t64_tape_name_length = 24;

// Entry slot i starts at t64_first_entry + t64_entry_size * i.
inline constexpr std::int64_t t64_first_entry = 64;
inline constexpr std::int64_t t64_entry_size = 32;

// The fields of an entry, at their offsets in its 32 bytes; the words
// are little-endian.
inline constexpr std::int64_t t64_entry_kind = 0; // 0 free, 1 normal, 3 snapshot
inline constexpr std::int64_t t64_entry_file_type = 1; // the 1541's type byte
inline constexpr std::int64_t t64_entry_start = 2;
inline constexpr std::int64_t t64_entry_end = 4;
inline constexpr std::int64_t t64_entry_data = 8; // 32 bits, from the start of the tape
inline constexpr std::int64_t t64_entry_name = 16;
inline constexpr std::size_t t64_entry_name_length = 16;

inline constexpr std::uint8_t t64_free_entry = 0;

// The header: the tape name up to its first zero byte, its 24th byte or
// the image's end; the count of used entries (0 when the image ends
// before it); and how many of the slots up to that count the image holds
// whole, which are all that are read.
struct T64Header {
    char name[t64_tape_name_length];
    std::size_t name_length;
    unsigned max_entries;
    unsigned used_entries;
    unsigned slots_held;
};

// One directory slot, free or in use. name_length leaves out the blanks
// and shifted spaces that fill the name.
struct T64Entry {
    std::uint8_t kind;
    std::uint8_t file_type;
    unsigned start_address;
    unsigned end_address;
    std::uint32_t data_offset;
    std::uint8_t name[t64_entry_name_length];
    unsigned name_length;
};

// Whether the image starts with the tape's signature.
bool has_t64_signature(const FileImage &image);

T64Header parse_t64_header(const FileImage &image);

// Slot slot, which must be below the header's slots_held.
T64Entry parse_t64_entry(const FileImage &image, unsigned slot);
