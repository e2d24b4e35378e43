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
