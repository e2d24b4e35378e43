// What petpeek-show shows of a C64 picture: on a terminal the picture in
// half blocks under one line naming it; elsewhere that line and the commands
// that draw it and write it as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cbm/report_output.h"
#include "file_image.h"
#include "formats/c64_picture.h"

// The line that names a picture: its format, then picture_fields, its size
// in its own pixels and its background and border colours by name and
// number, which the catalogue records as the picture's description.
std::string picture_description(const C64Picture &picture);
std::string picture_fields(const C64Picture &picture);

// If the bytes under that name are a picture, shows it to out and returns
// true: drawn where out draws pictures (out.draws_pictures), else its line. reach is what follows "petpeek-show" to show this file alone (a
// shell word, in the display form: the file's name, "--entry N DISK", a
// place), empty where there is none.
bool show_picture_report(const ReportOutput &out, const char *name, const FileImage &image, const std::string &reach);
// The same for a picture read already.
void show_picture(const ReportOutput &out, const C64Picture &picture, const std::string &reach);

// What makes a picture's PNG bytes: picture_png (show/picture_png.cpp,
// on libpng) in petpeek-show, which alone links libpng; nullptr elsewhere.
extern bool (*make_picture_png)(const C64Picture &picture, std::vector<std::uint8_t> &png);

// --png's refusal of a terminal (a line for standard error).
extern const char png_terminal_text[];

// --png for the bytes under a name: writes the picture as PNG to out;
// nullptr, or why it wrote none, for a line after the file's name.
const char *write_picture_png(const ReportOutput &out, const char *name, const FileImage &image);
