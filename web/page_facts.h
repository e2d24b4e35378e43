// What the web page asks the engine instead of knowing it itself: the names
// of the kinds and of the claims, which claims are archives, the limits and
// the shell quoting of a shown command.
#pragma once

#include <cstdint>

#include <string>

#include "contents/image_contents.h"

// What the page calls a file's kind, by what it is: a container's kind's
// name in capitals (container_kind_name: "D81", "T64"), or petpeek's own
// kind's (petpeek_page_kind_name's).
std::string page_kind_name(const FileNature &nature);

// Each takes a FileKind or a NameClaim by its number, as the page holds
// them, and gives null (or 0) for a number past the last, so that the page
// reads the names up to there. They are the engine's exports
// (web/engine.cpp); tests/unit/page_facts_test.cpp checks them against the
// enums.
extern "C" {
// What the page calls the kind (the file list, the filter).
const char *petpeek_page_kind_name(std::int32_t kind);
// Whether petpeek's report of the kind shows otherwise on a screen than in
// a pipe (stored fields, PETSCII names, BASIC text), so that the page runs
// it a second time for the display form.
std::int32_t petpeek_page_kind_shown_otherwise(std::int32_t kind);
// The name of the claim (NameClaim), and whether it is of an archive of
// members (is_archive_claim).
const char *petpeek_page_claim_name(std::int32_t claim);
std::int32_t petpeek_page_is_archive_claim(std::int32_t claim);
// The page's limit of that name, a field of page_archive_limits
// ("member_bytes", "total_bytes", "members", "name_bytes",
// "shown_bytes"), or "held_bytes", what it holds of one disk's or
// archive's reports; -1 for a name it does not know.
double petpeek_page_limit(const char *name);
// A word of a shown command, length bytes of UTF-8 (a NUL among them): a
// file's name as shell_word writes it (./ before a leading dash), or, when
// option_value is set, an option's value, where a leading dash is no
// option. Zero-ended; good until the next call.
const char *petpeek_page_shell_word(const char *text, std::int32_t length, std::int32_t option_value);
}
