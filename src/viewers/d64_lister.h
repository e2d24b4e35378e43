// The D64 directory lister: the disk name and ID, one line per directory
// entry and the count of free blocks of a 1541 disk image.
#pragma once

#include <cstdint>

#include "cbm/report_output.h"
#include "file_image.h"
#include "viewers/listing_view.h"

// Byte offset of a block in the track data, or -1 for no such block.
std::int32_t d64_block_offset(unsigned track, unsigned sector);

// In VIEW_C64 the free blocks are the BAM's count, as the 1541 shows it,
// and scratched entries (type byte 0) are left out, as LOAD"$" leaves them.
void list_d64_directory(const ReportOutput &out, const FileImage &image, ListingView view);
