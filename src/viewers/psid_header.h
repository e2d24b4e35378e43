// The PSID tune header summary: name, author, release text, songs, start
// song and the init and play addresses.
#pragma once

#include "cbm/report_output.h"
#include "file_image.h"

void show_psid_header(const ReportOutput &out, const FileImage &image);
