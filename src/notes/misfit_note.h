// The note a preview shows for a name that claims a disk, a tape, a Lynx
// archive, a tune or a picture whose bytes petpeek does not take as one,
// instead of its code.
#pragma once

#include "cbm/report_output.h"
#include "cli/detect_file_kind.h"
#include "file_image.h"

// For such a file writes one line to out: the name, what the file is not
// and why, and the command that shows it as code; the name as outside
// text in the output's form. A member of an archive or a gzipped
// file (on_disk false) has no file of that name for a command to open:
// the line says that petpeek -f shows it as code once it is unpacked.
// Returns whether it wrote it.
bool write_misfit_note(const ReportOutput &out, const char *file_name, const FileImage &image,
                       bool on_disk = true);
// The same for a file whose kind detection has given already (kind).
bool write_misfit_note(const ReportOutput &out, const char *file_name, const FileImage &image, FileKind kind,
                       bool on_disk);
