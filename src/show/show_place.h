// A place inside a file, as petpeek-catalog prints it: the file's path, then
// "::" and a member of an archive, what a gzipped file unpacks to, or a
// file on a disk or tape, and so on down, for petpeek-show to open.
#pragma once

#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "cbm/report_output.h"
#include "show/show_options.h"

// [--bytes | --png | --preview] PLACE, where PLACE is no file itself but
// starts with a file's path and "::": the path and the parts below it, in
// order.
struct PlaceCommand {
    bool bytes;
    bool png;
    bool preview; // bounded, and its lines on standard output, as a preview's
    std::string place;
    std::string path;
    std::vector<std::string> parts;
};
bool parse_place_command(const OptionWords &words, PlaceCommand &command);

// The report of what the place names, or with --bytes its bytes, from the
// file at the place's path: its bytes, or for an archive or a gzipped file
// the source to read it from, to out. The status to end with.
int show_place(const ReportOutput &out, const PlaceCommand &command, const ArchiveSource &source);
