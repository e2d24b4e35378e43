// The directory of a disk as petpeek-show lists it, in the columns of the
// D64 lister: header line, one line an entry, blocks free.
#pragma once

#include "cbm/report_output.h"
#include "disk/disk_image.h"

// Writes the directory of the disk, or of one D81 partition (an index into
// its entries), to out in its form.
void write_disk_directory(const ReportOutput &out, const DiskDirectory &disk, int partition);

// Writes the disk's directory, then under a "PART/:" heading each
// sub-directory's, or the line that names the listing above that read its
// chain already.
void write_disk_directories(const ReportOutput &out, const DiskDirectory &disk);
