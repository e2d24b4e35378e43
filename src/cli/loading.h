// Loading the named file whole into one zero-filled buffer, and the single
// exit path for every failure of the run.
#pragma once

#include <cstdint>
#include <cstdio>

#include "file_image.h"

// Held process-wide so that fatal_error can release them from any failure.
extern std::FILE *input_file;
extern std::uint8_t *image_buffer;

// Reports step like perror, releases what is held and ends with status 1.
[[noreturn]] void fatal_error(const char *step);

// Opens, measures, allocates and reads; any failing step ends the run.
FileImage load_file(const char *file_name);

// Releases the image at the normal end of the run.
void release_image();
