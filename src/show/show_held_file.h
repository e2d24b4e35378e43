// The report of one file of a disk or a tape by what it is: text lines for
// SEQ and USR, one record a line for REL, petpeek's report for a program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "contents/image_contents.h"
#include "viewers/basic_lister.h"

// Writes the report of the file's bytes (its chain's, or a tape's) to out
// in its form, its kind decided once by held_kind; "(no data)" for none.
// A program that is a Lynx archive shows its files, unless it lies in a
// Lynx archive itself (in_lynx), so that no nesting reads the bytes again
// and again. 1 when that archive was not read whole, else 0. reach is
// what shows the file alone after "petpeek-show", for a picture's line.
int show_held_file(const ReportOutput &out, const HeldFile &file, const std::uint8_t *bytes, std::size_t size,
                   bool in_lynx, const std::string &reach = "");

// The dialect in which every BASIC program of the run is listed, as
// --basic chose it; by each one's load address without it.
void choose_basic_dialect(BasicDialect dialect);

// Whether petpeek-show lists a program of petpeek's kind as BASIC, and in
// which dialect: one that petpeek takes for BASIC or for code and that
// loads where a BASIC program starts (basic_dialect_by_address).
bool shown_as_basic(FileKind kind, const FileImage &image, BasicDialect &dialect);

// The report of a program of petpeek's kind, as petpeek-show gives it:
// BASIC in its dialect, or petpeek's report in the C64's view.
void show_program(const ReportOutput &out, FileKind kind, const FileImage &image);
