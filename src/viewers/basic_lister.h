// The Commodore BASIC program lister: tokenised program lines spelled out
// as text, one output line per program line, in BASIC V2 (the C64's and
// the VIC-20's), 3.5 (the C16's and Plus/4's) or 7.0 (the C128's).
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

// The BASICs whose programs petpeek-show lists. V2 is the C64's and the
// VIC-20's: the same tokens, at another start address.
enum BasicDialect { /* ORDER DIALECT */
    BASIC_V2,
    BASIC_3_5,
    BASIC_7_0,
    BASIC_DIALECT_COUNT
};

// Each dialect's name as --basic takes it ("2", "3.5", "7"), and the words
// that the first line of a listing in it gives, where it is not V2.
extern const char *const basic_dialect_options[BASIC_DIALECT_COUNT];
extern const char *const basic_dialect_titles[BASIC_DIALECT_COUNT];

// Keyword names of BASIC 3.5's tokens 0xCB..0xFD (GO, then RGR to WHILE),
// indexed by token - 0xCB; BASIC 7.0 has the same but for 0xCE, which
// with 0xFE starts its two-byte tokens.
extern const char *const basic_3_5_token_names[51];
// BASIC 7.0's two-byte tokens: 0xCE then 0x02..0x0A, and 0xFE then
// 0x02..0x26, indexed by the second byte - 2; nullptr for none.
extern const char *const basic_7_0_ce_token_names[9];
extern const char *const basic_7_0_fe_token_names[37];

// The program's start addresses: the C64's, the C128's, the C16's and
// Plus/4's (also an unexpanded VIC-20's), and the VIC-20's with 3 KB and
// with 8 KB or more added.
inline constexpr unsigned c64_basic_start = 0x0801;
inline constexpr unsigned c128_basic_start = 0x1C01;
inline constexpr unsigned plus4_basic_start = 0x1001;
inline constexpr unsigned vic20_3k_basic_start = 0x0401;
inline constexpr unsigned vic20_8k_basic_start = 0x1201;

// The dialect of a program by its load address, as petpeek-show lists it:
// $1C01 is 7.0; $0401 and $1201 the VIC-20's V2; $1001 is 3.5 when a
// token of 3.5's own (0xCC..0xFD) stands outside quotes in its text, the
// VIC-20's otherwise; $0801 is V2. False for any other address, whose
// file is machine code.
bool basic_dialect_by_address(const FileImage &image, BasicDialect &dialect);

// How a listing in a dialect ended: its lines, and the line of the first
// two-byte token cut off by the end of its line's text (BASIC 7.0 only),
// or -1 for none.
struct DialectListing {
    std::int64_t lines;
    std::int64_t cut_token_line;
};

// Lists the program as the dialect's machine lists it after its LOAD
// relinked the lines (which all of them do alike): for 3.5 and 7.0 a
// first line that names the dialect, then the lines, and for a two-byte
// token cut off, a last line that says so.
DialectListing list_basic_dialect(const ReportOutput &out, const FileImage &image, BasicDialect dialect);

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
