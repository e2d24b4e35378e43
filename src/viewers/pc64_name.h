// The PC64 container viewer: the C64 file name stored behind the
// "C64File" signature.
#pragma once

#include "cbm/report_output.h"
#include "file_image.h"

void show_pc64_name(const ReportOutput &out, const FileImage &image);
