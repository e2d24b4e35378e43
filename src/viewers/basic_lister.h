// The BASIC V2 program lister: tokenised program lines spelled out as
// text, one output line per program line.
#pragma once

#include <cstdint>
#include <vector>

#include "cbm/report_output.h"
#include "file_image.h"
#include "viewers/listing_view.h"

// Keyword names of the tokens 0x80..0xCA, indexed by token - 0x80.
extern const char *const basic_token_names[75];

// How a listing ended: the lines it listed, and whether it stopped at a
// stored link that it could not follow (not the zero link that ends a
// program, nor the end of the file).
struct BasicListing {
    std::int64_t lines;
    bool stopped_at_link;
};

BasicListing list_basic_program(const ReportOutput &out, const FileImage &image, std::int32_t load_address,
                                ListingView view);

// One line of a program as the C64's LOAD relinks it: it starts at the
// file offset start; end is the offset of the zero byte that LOAD found
// for it, or where the last line is cut (the end of the file, or 256
// bytes from its start). LIST shows its text from start + 4 up to the
// first zero byte, or up to end.
struct RelinkedLine {
    std::int64_t start;
    std::int64_t end;
};

// The lines a C64 finds after LOAD, whatever the stored links say: a line
// ends at its first zero byte from start + 5 on (the C64 looks one byte
// into the text), within 255 bytes of its start; a line whose link has a
// zero high byte ends the program; a line with no zero in reach, or none
// before the end of the file, is the last.
std::vector<RelinkedLine> relink_basic_program(const FileImage &image);

// Whether petpeek's stored view ended where the C64 lists more lines:
// listing is what list_basic_program gave in VIEW_STORED.
bool links_end_listing_early(const FileImage &image, const BasicListing &listing);
