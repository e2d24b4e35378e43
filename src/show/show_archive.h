// What petpeek-show prints for an archive or a gzipped C64 file: the
// member list, then each claimed member's report, or why it is not shown.
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive_reader.h"
#include "cbm/report_output.h"

// A member's name as the list shows it: its first bytes within the
// limit, never half a character, and "..." after a name cut short.
std::string shown_member_name(const std::string &name, DisplayForm form,
                              const ArchiveLimits &limits = archive_limits);

// A member as the list and its heading show it: its shown name, or for a
// nameless one (a damaged stretch, a name that cannot be read) its place,
// as "[member 2]", one level down after its archive's name and a slash.
std::string member_title(const ArchiveMember &member, DisplayForm form,
                         const ArchiveLimits &limits = archive_limits);

// The name by which a member's report is detected: a gzipped one's
// without its .gz, as it unpacks.
std::string member_report_name(const ArchiveMember &member);

// The member list: for each member its size in nine columns (or ?), two
// blanks and its title, one line each.
std::string member_list(const ArchiveContents &contents, DisplayForm form,
                        const ArchiveLimits &limits = archive_limits);

// An archive named name (for its messages): its list and reports. The
// status is 0 when every claimed member's report was shown, 1 otherwise;
// 1 and nothing printed when no member is claimed. For a preview, a
// member whose name claims a disk, a tape or a tune that its bytes are not
// gets the one line of misfit_note.h instead of its code. All of it goes
// to out, in its form, but for an error on the whole (not a preview's).
int show_archive(const ReportOutput &out, const char *name, NameClaim claim, const ArchiveSource &source,
                 bool preview);

// Called, when set, before each claimed member's report with the member's
// shown name, the count of claimed members after it and the count of the
// archive's members that are past the limits, which no command shows:
// petpeek-show's bound names them in its note at a cut (bounded_output.h).
extern void (*before_member_report)(const std::string &shown_name, std::int64_t members_after,
                                    std::int64_t past_limits);

// A gzipped C64 file: the report of what it unpacks to, or one line why not.
int show_gzip(const ReportOutput &out, const char *name, const ArchiveSource &source, bool preview);

