// petpeek-show's command line: the one table of its options, from which it
// reads them, prints its --help and against which the completions and the
// manual page are checked; and the disk and tape commands read from it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "options/option_table.h"

enum ShowOption { /* ORDER SHOWOPTION */
    SHOW_OPTION_PREVIEW,
    SHOW_OPTION_TEXTCONV,
    SHOW_OPTION_STDIN,
    SHOW_OPTION_BYTES,
    SHOW_OPTION_PNG,
    SHOW_OPTION_ENTRY,
    SHOW_OPTION_RECORD,
    SHOW_OPTION_TEXT,
    SHOW_OPTION_BASIC,
    SHOW_OPTION_ADDRESS,
    SHOW_OPTION_FORCE,
    SHOW_OPTION_HELP,
    SHOW_OPTION_VERSION,
    SHOW_OPTION_COUNT
};

extern const OptionTable show_option_table;

// A command line on a disk or tape: [--bytes | --png] [--entry N [--record R]]
// IMAGE [NAME...], IMAGE named as a disk or tape.
struct DiskCommand {
    bool bytes;
    bool png;                // the picture that the file is, as PNG
    const char *entry_text;  // as typed, or nullptr
    std::size_t entry;       // its number, SIZE_MAX for any too large to be one
    const char *record_text; // a GEOS VLIR record to write, as typed, or nullptr
    std::size_t record;      // as entry
    std::string image;
    std::vector<std::string> names;
    std::string place; // the place that names the one file, where a place does ("" else)
};

// Whether the words are a disk's or a tape's command line: with --bytes,
// --entry or --record, or NAMEs after the IMAGE. The bare IMAGE is none:
// it is a file's report (show_report.h), which is a disk's or a tape's
// whole report when the file is one. False with a problem for a malformed
// one (--bytes with no image, say), false with none for a line of another
// shape.
bool read_disk_command(const OptionWords &words, DiskCommand &command, std::string &problem);
