// The member list and reports of an archive, in the display form, by the
// rules of archive_rules.h.
#include "show/show_archive.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "notes/misfit_note.h"
#include "notes/outside_text.h"
#include "cli/dispatch.h"
#include "show/show_disk.h"

std::string shown_member_name(const std::string &name, DisplayForm form, const ArchiveLimits &limits)
{
    if (name.size() <= limits.name_bytes)
        return outside_text(name, form);
    std::size_t cut = limits.name_bytes;
    for (std::size_t back = 1; back <= 3 && back <= cut; ++back) {
        const std::size_t length = utf8_length(name, cut - back);
        if (length > back) {
            cut -= back;
            break;
        }
    }
    return outside_text(name.substr(0, cut), form) + "...";
}

static void write_member_name(const std::string &name, DisplayForm form)
{
    const std::string shown = shown_member_name(name, form);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
}

int show_report(const std::string &name, const std::uint8_t *bytes, std::size_t size, DisplayForm form,
                bool preview)
{
    std::fflush(stdout);
    // As petpeek says of an empty file.
    if (size == 0) {
        std::printf("fread(): %s\n", std::strerror(ENODATA));
        return 1;
    }
    // Detection reads a name's tail within its first 255 bytes; the last
    // 255 keep the tail of a longer name.
    const std::string detected = name.size() > 255 ? name.substr(name.size() - 255) : name;
    // A disk or tape inside: its directory and its files' reports.
    if (int status; show_disk_image(detected.c_str(), bytes, size, status)) {
        std::fflush(stdout);
        return status;
    }
    const FileImage image{bytes, static_cast<std::int32_t>(size)};
    if (!(preview && write_misfit_note(detected.c_str(), image, form)))
        show_file(RUN_AUTO, detected.c_str(), image, static_cast<std::int32_t>(image_le16(image, 0)));
    std::fflush(stdout);
    return 0;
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
        list += size + shown_member_name(member.name, form, limits) + "\n";
    }
    return list;
}

int show_archive(const char *name, NameClaim claim, const ArchiveSource &source, DisplayForm form, bool preview)
{
    const ArchiveContents contents = read_archive(claim, source);
    if (contents.refusal == REFUSE_NONE && !contents.any_claimed)
        return 1;
    if (contents.refusal != REFUSE_NONE) {
        write_outside_text(name, form);
        std::printf(": %s\n", refusal_text(contents.refusal).c_str());
        return 1;
    }
    const std::string list = member_list(contents, form);
    std::fwrite(list.data(), 1, list.size(), stdout);
    int status = 0;
    for (const ArchiveMember &member : contents.members) {
        if (!member.claimed)
            continue;
        std::putchar('\n');
        write_member_name(member.name, form);
        std::fputs(":\n", stdout);
        if (member.refusal != REFUSE_NONE) {
            std::printf("%s\n", refusal_text(member.refusal).c_str());
            status = 1;
        } else if (show_report(member.name, member.bytes.data(), member.bytes.size(), form, preview) != 0) {
            status = 1;
        }
    }
    std::fflush(stdout);
    return status;
}

int show_gzip(const char *name, const ArchiveSource &source, DisplayForm form, bool preview)
{
    const std::size_t length = std::strlen(name);
    const ArchiveMember member = read_gzip(std::string(name, length - 3).c_str(), source);
    if (member.refusal != REFUSE_NONE) {
        write_outside_text(name, form);
        std::printf(": %s\n", refusal_text(member.refusal).c_str());
        std::fflush(stdout);
        return 1;
    }
    return show_report(member.name, member.bytes.data(), member.bytes.size(), form, preview);
}
