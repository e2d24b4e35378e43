// The files of a TAP tape as petpeek-show lists them: the tape's header
// line, one line a file as LOAD finds it, and a line for each stretch.
#pragma once

#include <string>

#include "cbm/report_output.h"
#include "disk/tap_loader.h"

// Writes the list to the output, in its display form.
void write_tap_directory(const ReportOutput &out, const TapContents &tape);

// How a header's or a file's data's two copies read, the one used in
// brackets: "[ok] ok", "bad [ok]", "[cut] -"; "-" when neither is there.
std::string tap_copies_text(const TapCopies &copies);

// A file's type as the list names it: BASIC, PRG, SEQ, END, or "-" for
// data that no header announced.
const char *tap_type_name(unsigned type);

// The line of a file whose used copy does not read whole, without its
// line end; empty when it does.
std::string tap_data_fault_text(const TapFile &file);
