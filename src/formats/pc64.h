// The PC64 container (.p00, .s00, .u00, .r00): the signature, the C64
// name and the file's load address, at the offsets named here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "file_image.h"

// "C64File" and a zero byte; the seven characters are what is tested.
inline constexpr char pc64_signature[] = "C64File";
inline constexpr std::size_t pc64_signature_length = sizeof pc64_signature - 1;

// The C64 name runs from here to its first zero byte (the field has 17
// bytes, the name 16 at most); a viewer shows at most pc64_name_window
// bytes of it, however long a run before the zero.
inline constexpr std::int64_t pc64_name = 8;
inline constexpr std::size_t pc64_name_length = 16;
inline constexpr std::size_t pc64_name_window = 255;
// The file's own bytes, its load address first, after the 26-byte header.
inline constexpr std::int64_t pc64_data = 26;

// The name's bytes up to its first zero byte, the image's end or
// pc64_name_window bytes; the load address, or -1 when the file ends
// before it.
struct Pc64Container {
    std::uint8_t name[pc64_name_window];
    std::size_t name_length;
    std::int64_t load_address;
};

bool has_pc64_signature(const FileImage &image);

Pc64Container parse_pc64(const FileImage &image);
