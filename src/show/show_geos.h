// What petpeek-show prints for a GEOS file of a disk: its info block (type,
// structure, class, author, description, icon) and its data or records.
#pragma once

#include "cbm/report_output.h"
#include "disk/geos_file.h"

// Writes the report to out in its form; 1 when one of the file's chains
// stopped short, else 0.
int show_geos_file(const ReportOutput &out, const GeosFile &file);
