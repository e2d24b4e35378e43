// What petpeek-show prints for a disk or a tape image: its directory, then
// each file's report under a line naming it; or the files asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cbm/display_form.h"
#include "show/show_options.h"

// Whether petpeek-show shows more under this name than petpeek does: a
// disk's or a tape's, whose files it opens.
bool shows_files(const char *name);

// Whether the file of that name is a disk or a tape that petpeek-show
// opens: named as one, and one by its size (a T64 by its signature).
bool opens_as_image(const char *name);

// Whether such a command line asks --bytes for a terminal, which it
// refuses with one line on standard error.
bool refuses_terminal(const DiskCommand &command);

// Runs such a command line on the image's bytes; the status to end with.
int run_disk_command(const DiskCommand &command, const std::vector<std::uint8_t> &bytes, DisplayForm form);

// A disk or tape in memory under a name: its directory and every file's
// report, in the form that set_stored_text_form chose. False, and nothing
// written, when the bytes are neither.
bool show_disk_image(const char *name, const std::uint8_t *bytes, std::size_t size, int &status);

// The report of one file's bytes by its type byte (the directory's): BASIC
// or petpeek's detection for a PRG (a picture shown as one), text for SEQ
// and USR, one record a line for REL (record_length bytes each). reach is
// what shows the file alone after "petpeek-show", for a picture's line.
void show_disk_file(const char *name, std::uint8_t type, unsigned record_length, const std::uint8_t *bytes,
                    std::size_t size, const std::string &reach = "");

// A file of a disk or tape as the web page lists it, in the order of
// --entry's numbers: its name in the UTF-8 display form (PART/NAME in a
// D81 partition), the name that its bytes are saved under (the name in
// letters, digits, "-", "_" and ".", and .prg, .seq, .usr or .rel by its
// type), and whether it has data to open.
struct ListedFile {
    std::string shown;
    std::string save_name;
    bool has_data;
};

// The files of a disk or tape image in memory; false when the bytes are
// neither.
bool list_image_files(const char *name, const std::uint8_t *bytes, std::size_t size,
                      std::vector<ListedFile> &files);

// The bytes that --bytes --entry writes for the file at index (from 0):
// its chain's bytes, or those before a fault; none for a file without
// data. False when the image is none or has no such file.
bool image_file_bytes(const char *name, const std::uint8_t *bytes, std::size_t size, std::size_t index,
                      std::vector<std::uint8_t> &out);
