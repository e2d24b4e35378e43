// The member list and reports of an archive, in the display form, by the
// rules of archive_rules.h.
#include "show/show_archive.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "notes/outside_text.h"
#include "cli/detect_file_kind.h"
#include "show/show_report.h"

void (*before_member_report)(const std::string &shown_name, std::int64_t members_after,
                             std::int64_t past_limits) = nullptr;

std::string shown_member_name(const std::string &name, DisplayForm form, const ArchiveLimits &limits)
{
    if (name.size() <= limits.name_bytes)
        return outside_text(name, form);
    std::size_t cut = limits.name_bytes;
    for (std::size_t back = 1; back <= 3 && back <= cut; ++back) {
        if (outside_char_length(name, cut - back) > back) {
            cut -= back;
            break;
        }
    }
    return outside_text(name.substr(0, cut), form) + "...";
}

std::string member_title(const ArchiveMember &member, DisplayForm form, const ArchiveLimits &limits)
{
    if (member.named)
        return shown_member_name(member.name, form, limits);
    // The name of the archive it is in, one level down.
    return outside_text(member.name, form) + "[member " + std::to_string(member.place) + "]";
}

// A member that the limits keep from every command: too big, or past
// the archive's total.
static bool is_past_limits(Refusal refusal)
{
    return refusal == REFUSE_TOO_BIG || refusal == REFUSE_TOO_MUCH;
}

std::string member_list(const ArchiveContents &contents, DisplayForm form, const ArchiveLimits &limits)
{
    std::string list;
    for (const ArchiveMember &member : contents.members) {
        char size[32];
        if (member.listed_size >= 0)
            std::snprintf(size, sizeof size, "%9" PRId64 "  ", member.listed_size);
        else
            std::snprintf(size, sizeof size, "%9s  ", "?");
        list += size + member_title(member, form, limits) + "\n";
    }
    return list;
}

// The report of bytes unpacked in memory under a name, which no file
// holds, errors on standard output as a preview shows them. Detection
// reads a name's tail within its window; the last bytes of a longer
// name keep its tail. place is where petpeek-show finds the bytes
// (ARCHIVE::MEMBER), for a picture's line.
static int show_unpacked(const ReportOutput &out, const std::string &name, const std::vector<std::uint8_t> &bytes,
                         bool preview, const std::string &place)
{
    const std::string detected = name.size() > name_window ? name.substr(name.size() - name_window) : name;
    const ReportOrigin origin{detected.c_str(), detected.c_str(), false, true, place.c_str()};
    return show_report(out, origin, bytes.data(), bytes.size(), preview);
}

// The line of an archive or gzipped file refused as a whole: a preview's
// report, or petpeek-show's error on standard error; status 1.
static int refuse_whole(const ReportOutput &out, const char *name, Refusal refusal, bool preview)
{
    flush_output(out);
    const std::string line = outside_text(name, out.form) + ": " + refusal_text(refusal) + "\n";
    if (preview)
        write_text(out, line);
    else
        std::fputs(line.c_str(), stderr);
    return 1;
}

std::string member_report_name(const ArchiveMember &member)
{
    const std::string &name = member.name;
    return name_claim(name.data(), name.size()) == CLAIM_GZIP ? name.substr(0, name.size() - 3) : name;
}

// What show_archive's walk carries from one member's report to the next.
struct ShownMembers {
    const char *archive;
    const ReportOutput &out;
    bool preview;
    int status;
    std::int64_t members_after, past_limits;
};

// One claimed member's heading, then its report or why it is not shown.
static bool show_member(void *context, std::size_t, ArchiveMember &member)
{
    ShownMembers &shown = *static_cast<ShownMembers *>(context);
    --shown.members_after;
    if (before_member_report)
        before_member_report(member_title(member, shown.out.form), shown.members_after, shown.past_limits);
    write_text(shown.out, "\n");
    write_text(shown.out, member_title(member, shown.out.form));
    write_text(shown.out, ":\n");
    if (member.refusal != REFUSE_NONE) {
        write_text(shown.out, refusal_text(member.refusal) + "\n");
        shown.status = 1;
    } else if (show_unpacked(shown.out, member_report_name(member), member.bytes, shown.preview,
                             std::string(shown.archive) + "::" + member.name) != 0) {
        shown.status = 1;
    }
    return true;
}

int show_archive(const ReportOutput &out, const char *name, NameClaim claim, const ArchiveSource &source,
                 bool preview)
{
    const ArchiveContents contents = read_archive(claim, source);
    if (contents.refusal == REFUSE_NONE && !contents.any_claimed)
        return 1;
    if (contents.refusal != REFUSE_NONE)
        return refuse_whole(out, name, contents.refusal, preview);
    write_text(out, member_list(contents, out.form));
    ShownMembers shown{name, out, preview, 0, 0, 0};
    for (const ArchiveMember &member : contents.members) {
        shown.members_after += member.claimed ? 1 : 0;
        shown.past_limits += member.claimed && is_past_limits(member.refusal) ? 1 : 0;
    }
    // The reports, one member's bytes in memory at a time.
    walk_archive(claim, source, contents, show_member, &shown);
    flush_output(out);
    return shown.status;
}

int show_gzip(const ReportOutput &out, const char *name, const ArchiveSource &source, bool preview)
{
    const std::size_t length = std::strlen(name);
    const ArchiveMember member = read_gzip(std::string(name, length - 3).c_str(), source);
    if (member.refusal != REFUSE_NONE)
        return refuse_whole(out, name, member.refusal, preview);
    // A place names what a gzipped file unpacks to by its last name.
    const std::size_t slash = member.name.rfind('/');
    const std::string inner = slash == std::string::npos ? member.name : member.name.substr(slash + 1);
    return show_unpacked(out, member.name, member.bytes, preview, std::string(name) + "::" + inner);
}
