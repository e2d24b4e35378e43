// The archive reader on libarchive: one pass lists the members and
// settles each refusal, a second one reads the members to show.
#include "archive/archive_reader.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <map>

// libarchive gives a name in the locale's character set, and a name it
// cannot convert not at all: under a UTF-8 codeset a name marked UTF-8
// comes as it is stored, and an unmarked one as its bytes. The locale is
// this thread's, for the reading only, so nothing else sees it.
struct LocaleScope {
    locale_t utf8;
    locale_t before;
};

static LocaleScope enter_utf8_locale()
{
    LocaleScope scope{newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr), nullptr};
    if (scope.utf8)
        scope.before = uselocale(scope.utf8);
    return scope;
}

static void leave_locale(const LocaleScope &scope)
{
    if (!scope.utf8)
        return;
    uselocale(scope.before);
    freelocale(scope.utf8);
}

static archive *open_reader(NameClaim claim, const ArchiveSource &source)
{
    archive *reader = archive_read_new();
    switch (claim) {
    case CLAIM_ZIP:
        // The central directory, which a zip's own tools read too.
        archive_read_support_format_zip_seekable(reader);
        break;
    case CLAIM_7Z:
        archive_read_support_format_7zip(reader);
        break;
    case CLAIM_TAR:
        archive_read_support_format_tar(reader);
        archive_read_support_filter_gzip(reader);
        break;
    default:
        archive_read_support_format_raw(reader);
        archive_read_support_filter_gzip(reader);
        break;
    }
    // Each pass reads the file from its start.
    const int opened = source.descriptor >= 0
                           ? (lseek(source.descriptor, 0, SEEK_SET) == 0
                                  ? archive_read_open_fd(reader, source.descriptor, 65536)
                                  : ARCHIVE_FATAL)
                           : archive_read_open_memory(reader, source.bytes, source.size);
    if (opened != ARCHIVE_OK) {
        archive_read_free(reader);
        return nullptr;
    }
    return reader;
}

bool leads_out(const std::string &name)
{
    return name.starts_with("/") || name == ".." || name.starts_with("../") ||
           name.find("/../") != std::string::npos || name.ends_with("/..");
}

// Reads the entry's data up to limit + 1 bytes; false when it fails.
static bool read_data(archive *reader, std::int64_t limit, std::vector<std::uint8_t> &bytes)
{
    std::uint8_t buffer[65536];
    while (static_cast<std::int64_t>(bytes.size()) <= limit) {
        const la_ssize_t got = archive_read_data(reader, buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        const std::int64_t room = limit + 1 - static_cast<std::int64_t>(bytes.size());
        bytes.insert(bytes.end(), buffer, buffer + std::min<std::int64_t>(got, room));
    }
    return true;
}

static std::string entry_name(archive_entry *entry)
{
    const char *name = archive_entry_pathname(entry);
    if (!name)
        name = archive_entry_pathname_utf8(entry);
    return name ? name : "";
}

// The first pass: every member's name, size and claim, and the refusals
// that the listing alone settles.
static Refusal list_members(archive *reader, const ArchiveLimits &limits, ArchiveContents &contents)
{
    archive_entry *entry;
    for (;;) {
        const int status = archive_read_next_header(reader, &entry);
        if (status == ARCHIVE_EOF)
            return REFUSE_NONE;
        if (status < ARCHIVE_WARN)
            return REFUSE_NOT_ARCHIVE;
        ArchiveMember member;
        member.name = entry_name(entry);
        member.claimed = archive_entry_filetype(entry) == AE_IFREG &&
                         is_c64_name(member.name.data(), member.name.size());
        contents.any_claimed = contents.any_claimed || member.claimed;
        if (++contents.count > limits.members)
            continue;
        member.listed_size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
        member.refusal = REFUSE_NONE;
        if (member.claimed && leads_out(member.name))
            member.refusal = REFUSE_PATH_OUT;
        else if (member.claimed && archive_entry_is_encrypted(entry))
            member.refusal = REFUSE_ENCRYPTED;
        contents.members.push_back(std::move(member));
    }
}

// Two members of one name: neither is shown, since which one a tool
// would unpack is anyone's guess.
static void refuse_twins(ArchiveContents &contents)
{
    std::map<std::string, int> seen;
    for (const ArchiveMember &member : contents.members)
        ++seen[member.name];
    for (ArchiveMember &member : contents.members)
        if (member.claimed && member.refusal == REFUSE_NONE && seen[member.name] > 1)
            member.refusal = REFUSE_TWIN;
}

// The second pass: the bytes of each member still to show, within the
// limits; what the data turns out to be can still refuse it.
static Refusal read_members(archive *reader, const ArchiveLimits &limits, ArchiveContents &contents)
{
    std::int64_t used = 0;
    archive_entry *entry;
    for (ArchiveMember &member : contents.members) {
        const int status = archive_read_next_header(reader, &entry);
        if (status < ARCHIVE_WARN)
            return REFUSE_NOT_ARCHIVE;
        if (!member.claimed || member.refusal != REFUSE_NONE)
            continue;
        const std::int64_t room = limits.total_bytes - used;
        const std::int64_t limit = std::min(limits.member_bytes, room);
        if (member.listed_size > limits.member_bytes) {
            member.refusal = REFUSE_TOO_BIG;
            continue;
        }
        if (member.listed_size > room) {
            member.refusal = REFUSE_TOO_MUCH;
            continue;
        }
        // A header that the listing does not read may still lock the data.
        if (archive_entry_is_encrypted(entry)) {
            member.refusal = REFUSE_ENCRYPTED;
            continue;
        }
        const bool read = read_data(reader, limit, member.bytes);
        used += static_cast<std::int64_t>(member.bytes.size());
        if (!read)
            member.refusal = REFUSE_DAMAGED;
        else if (static_cast<std::int64_t>(member.bytes.size()) > limit)
            member.refusal = limit == limits.member_bytes ? REFUSE_TOO_BIG : REFUSE_TOO_MUCH;
        if (member.refusal != REFUSE_NONE)
            std::vector<std::uint8_t>().swap(member.bytes);
    }
    return REFUSE_NONE;
}

static Refusal read_pass(NameClaim claim, const ArchiveSource &source, const ArchiveLimits &limits,
                         ArchiveContents &contents, bool listing)
{
    archive *reader = open_reader(claim, source);
    if (!reader)
        return REFUSE_NOT_ARCHIVE;
    const Refusal refusal = listing ? list_members(reader, limits, contents) : read_members(reader, limits, contents);
    archive_read_free(reader);
    return refusal;
}

ArchiveContents read_archive(NameClaim claim, const ArchiveSource &source, const ArchiveLimits &limits)
{
    ArchiveContents contents{REFUSE_NONE, 0, false, {}};
    const LocaleScope scope = enter_utf8_locale();
    contents.refusal = read_pass(claim, source, limits, contents, true);
    if (contents.refusal == REFUSE_NONE && contents.any_claimed && contents.count > limits.members)
        contents.refusal = REFUSE_TOO_MANY;
    if (contents.refusal == REFUSE_NONE && contents.any_claimed) {
        refuse_twins(contents);
        contents.refusal = read_pass(claim, source, limits, contents, false);
    }
    leave_locale(scope);
    return contents;
}

ArchiveMember read_gzip(const char *inner_name, const ArchiveSource &source, const ArchiveLimits &limits)
{
    ArchiveMember member{inner_name, -1, true, REFUSE_NONE, {}};
    archive *reader = open_reader(CLAIM_GZIP, source);
    archive_entry *entry;
    if (!reader || archive_read_next_header(reader, &entry) < ARCHIVE_WARN ||
        archive_filter_code(reader, 0) != ARCHIVE_FILTER_GZIP || !read_data(reader, limits.member_bytes, member.bytes))
        member.refusal = REFUSE_NOT_GZIP;
    else if (static_cast<std::int64_t>(member.bytes.size()) > limits.member_bytes)
        member.refusal = REFUSE_TOO_BIG;
    if (member.refusal != REFUSE_NONE)
        std::vector<std::uint8_t>().swap(member.bytes);
    if (reader)
        archive_read_free(reader);
    return member;
}
