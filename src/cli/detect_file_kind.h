// Decides, from the name's last three characters, the size and the first
// bytes, which viewer shows a file in automatic mode.
#pragma once

#include "file_image.h"

enum FileKind { /* ORDER KIND */
    KIND_MACHINE_CODE,
    KIND_BASIC,
    KIND_D64,
    KIND_T64,
    KIND_PSID,
    KIND_PC64
};

FileKind detect_file_kind(const char *file_name, const FileImage &image);

// The name's tail that detection compares: its last three characters,
// within its first 255, lower-cased as the "C" locale does.
void file_name_tail(const char *file_name, char (&tail)[4]);

// The sizes of a D64 disk image: 35 and 40 tracks of 256-byte blocks,
// each without and with one error byte per block.
inline constexpr std::int32_t d64_sizes[4] = {683 * 256, 683 * 257, 768 * 256, 768 * 257};
