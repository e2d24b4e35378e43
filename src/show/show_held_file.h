// The report of one file of a disk or a tape by what it is: text lines for
// SEQ and USR, one record a line for REL, petpeek's report for a program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "contents/image_contents.h"

// Writes the report of the file's bytes (its chain's, or a tape's) to out
// in its form, its kind decided once by held_kind; "(no data)" for none.
// reach is what shows the file alone after "petpeek-show", for a
// picture's line.
void show_held_file(const ReportOutput &out, const HeldFile &file, const std::uint8_t *bytes, std::size_t size,
                    const std::string &reach = "");
