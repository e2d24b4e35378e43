// Hands the loaded image to exactly one viewer.
#pragma once

#include <cstdint>

#include "cli/command_line.h"
#include "file_image.h"

// In RUN_AUTO the file name decides, with the image, which viewer runs.
void show_file(RunMode mode, const char *file_name, const FileImage &image, std::int32_t load_address);
