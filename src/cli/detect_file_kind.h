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

// Whether an image of this size is a D64 disk image by its size.
bool is_d64_size(std::int32_t size);
