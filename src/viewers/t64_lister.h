// The T64 directory lister: the tape name and a table of the tape's
// directory slots with their types and address ranges.
#pragma once

#include "cbm/report_output.h"
#include "file_image.h"

void list_t64_directory(const ReportOutput &out, const FileImage &image);
