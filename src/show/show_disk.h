// What petpeek-show prints for a disk or a tape image: its directory, then
// each file's report under a line naming it; or the files asked for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cbm/display_form.h"

// Whether the command line is one of petpeek-show's on a disk or tape:
// [--bytes] [--entry N] IMAGE [NAME...], IMAGE named as a disk or tape. The
// bare IMAGE counts only when the file is one by its size (a T64 by its
// signature), so that petpeek's report of anything else stays as it is.
bool is_disk_command(int argc, char **argv);

// Whether petpeek-show shows more under this name than petpeek does: a
// disk's or a tape's, whose files it opens.
bool shows_files(const char *name);

// Runs such a command line; the status to end with.
int run_disk_command(int argc, char **argv, DisplayForm form);

// A disk or tape in memory under a name: its directory and every file's
// report, in the form that set_stored_text_form chose. False, and nothing
// written, when the bytes are neither.
bool show_disk_image(const char *name, const std::uint8_t *bytes, std::size_t size, int &status);

// The report of one file's bytes by its type byte (the directory's): BASIC
// or petpeek's detection for a PRG, text for SEQ and USR, one record a
// line for REL (record_length bytes each).
void show_disk_file(const char *name, std::uint8_t type, unsigned record_length, const std::uint8_t *bytes,
                    std::size_t size);
