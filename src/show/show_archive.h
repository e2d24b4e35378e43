// What petpeek-show prints for an archive or a gzipped C64 file: the
// member list, then each claimed member's report, or why it is not shown.
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive_reader.h"
#include "cbm/display_form.h"

// An archive named name (for its messages): its list and reports. The
// status is 0 when every claimed member's report was shown, 1 otherwise;
// 1 and nothing printed when no member is claimed. For a preview, a
// member whose name claims a disk, a tape or a tune that its bytes are not
// gets the one line of misfit_note.h instead of its code.
// A member's name as the list shows it: its first bytes within the
// limit, never half a character, and "..." after a name cut short.
std::string shown_member_name(const std::string &name, DisplayForm form,
                              const ArchiveLimits &limits = archive_limits);

// The member list: for each member its size in nine columns (or ?), two
// blanks and its shown name, one line each.
std::string member_list(const ArchiveContents &contents, DisplayForm form,
                        const ArchiveLimits &limits = archive_limits);

int show_archive(const char *name, NameClaim claim, const ArchiveSource &source, DisplayForm form, bool preview);

// Called, when set, before each claimed member's report with the member's
// shown name and the count of claimed members after it: petpeek-show's
// bound names them in its note at a cut (bounded_output.h).
extern void (*before_member_report)(const std::string &shown_name, std::int64_t members_after);

// A gzipped C64 file: the report of what it unpacks to, or one line why not.
int show_gzip(const char *name, const ArchiveSource &source, DisplayForm form, bool preview);

// The report of bytes held in memory under a name, errors on standard
// output as a preview shows them; petpeek's status for them.
int show_report(const std::string &name, const std::uint8_t *bytes, std::size_t size, DisplayForm form,
                bool preview);
