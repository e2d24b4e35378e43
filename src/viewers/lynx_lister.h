// The directory of a Lynx archive as petpeek-show lists it, in the manner
// of a T64's: the signature, then one line a file; and the one-line notes
// on a directory or a file's data that is not as it says.
#pragma once

#include <string>

#include "cbm/report_output.h"
#include "formats/lynx.h"

// Writes the signature line, the table of files, and a line for a
// directory that stops early or claims more blocks than the archive holds.
void list_lynx_directory(const ReportOutput &out, const LynxArchive &archive, std::int64_t archive_size);

// The line on what an entry's data holds besides what the directory says,
// without its line end; empty when the data is whole.
std::string lynx_data_note(const LynxEntry &entry);
