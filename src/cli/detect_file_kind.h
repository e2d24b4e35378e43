// Decides, from the name's last three characters, the size and the first
// bytes, which viewer shows a file in automatic mode.
#pragma once

#include <cstddef>
#include <cstdint>

#include "disk/disk_geometry.h"
#include "file_image.h"

enum FileKind { /* ORDER KIND */
    KIND_MACHINE_CODE,
    KIND_BASIC,
    KIND_D64,
    KIND_T64,
    KIND_PSID,
    KIND_PC64
};

// Detection reads a name within its first name_window bytes only, so a
// very long path is judged by its bytes 253 to 255, not by its end; a
// front end that hands on a longer name hands on its last name_window.
inline constexpr std::size_t name_window = 255;

// Files shorter than this are machine code whatever their name: the
// longest signature that detection reads, "C64File", has 7 bytes.
inline constexpr std::int32_t minimum_detected_size = 7;

FileKind detect_file_kind(const char *file_name, const FileImage &image);

// The name's tail that detection compares: its last three characters,
// within its first name_window, lower-cased as the "C" locale does.
void file_name_tail(const char *file_name, char (&tail)[4]);

// The sizes of a D64 disk image that petpeek lists: 35 and 40 tracks of
// 256-byte blocks, each without and with one error byte per block.
inline constexpr std::int32_t d64_sizes[4] = {disk_size(DISK_D64_35, false), disk_size(DISK_D64_35, true),
                                              disk_size(DISK_D64_40, false), disk_size(DISK_D64_40, true)};
