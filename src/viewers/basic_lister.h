// The BASIC V2 program lister: tokenised program lines spelled out as
// text, one output line per program line.
#pragma once

#include <cstdint>

#include "file_image.h"

// Keyword names of the tokens 0x80..0xCA, indexed by token - 0x80.
extern const char *const basic_token_names[75];

void list_basic_program(const FileImage &image, std::int32_t load_address);
