// The archive reader on libarchive, driven as its own examples and bsdtar
// drive it: one pass over the headers, each member's data read as it comes
// and freed, for the list; a second, the same, that hands the members on
// one at a time.
#include "archive/archive_reader.h"
#include "archive/utf8_locale.h"

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>

struct ReaderFree {
    void operator()(archive *reader) const { archive_read_free(reader); }
};
using Reader = std::unique_ptr<archive, ReaderFree>;

// A reader for the claim, open on the source from its start; empty when
// it cannot be opened.
static Reader open_reader(NameClaim claim, const ArchiveSource &source)
{
    Reader reader(archive_read_new());
    if (!reader)
        return reader;
    switch (claim) {
    case CLAIM_ZIP:
        // The central directory, which a zip's own tools read too.
        archive_read_support_format_zip_seekable(reader.get());
        break;
    case CLAIM_7Z:
        archive_read_support_format_7zip(reader.get());
        break;
    case CLAIM_TAR:
        archive_read_support_format_tar(reader.get());
        archive_read_support_filter_gzip(reader.get());
        break;
    default:
        archive_read_support_format_raw(reader.get());
        archive_read_support_filter_gzip(reader.get());
        break;
    }
    const int opened = source.descriptor >= 0
                           ? (lseek(source.descriptor, 0, SEEK_SET) == 0
                                  ? archive_read_open_fd(reader.get(), source.descriptor, 65536)
                                  : ARCHIVE_FATAL)
                           : archive_read_open_memory(reader.get(), source.bytes, source.size);
    if (opened != ARCHIVE_OK)
        reader.reset();
    return reader;
}

bool leads_out(const std::string &name)
{
    return name.starts_with("/") || name == ".." || name.starts_with("../") ||
           name.find("/../") != std::string::npos || name.ends_with("/..");
}

// Reads the entry's data up to limit + 1 bytes; false when it fails. Room
// for the size that the archive states is made first, so that a member
// near the limit never holds a half-grown copy of itself beside it.
static bool read_data(archive *reader, std::int64_t limit, std::vector<std::uint8_t> &bytes, std::int64_t stated = -1)
{
    if (stated > 0)
        bytes.reserve(static_cast<std::size_t>(std::min(stated, limit) + 1));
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

// The name, or none when libarchive cannot give it in this locale (a
// name marked UTF-8 that is not).
static bool entry_name(archive_entry *entry, std::string &name)
{
    const char *stored = archive_entry_pathname(entry);
    if (!stored)
        stored = archive_entry_pathname_utf8(entry);
    name = stored ? stored : "";
    return stored != nullptr;
}

// Gzipped data unpacked into bytes, at most limit of them and one more to
// tell that there were more; false when it is no gzip data, or damaged.
static bool unpack_gzip(const ArchiveSource &source, std::int64_t limit, std::vector<std::uint8_t> &bytes)
{
    const Reader reader = open_reader(CLAIM_GZIP, source);
    archive_entry *entry;
    return reader && archive_read_next_header(reader.get(), &entry) >= ARCHIVE_WARN &&
           archive_filter_code(reader.get(), 0) == ARCHIVE_FILTER_GZIP && read_data(reader.get(), limit, bytes);
}

// Reads a claimed member's data within the limits, or says why not.
static void take_data(archive *reader, archive_entry *entry, const ArchiveLimits &limits, std::int64_t &used,
                      ArchiveMember &member)
{
    const std::int64_t room = limits.total_bytes - used;
    const std::int64_t limit = std::min(limits.member_bytes, room);
    const NameClaim claim = name_claim(member.name.data(), member.name.size());
    if (member.listed_size > limits.member_bytes) {
        member.refusal = REFUSE_TOO_BIG;
        return;
    }
    if (member.listed_size > room) {
        member.refusal = REFUSE_TOO_MUCH;
        return;
    }
    // A header that the central directory does not read may still lock the data.
    if (archive_entry_is_encrypted(entry)) {
        member.refusal = REFUSE_ENCRYPTED;
        return;
    }
    const bool read = read_data(reader, limit, member.bytes, member.listed_size);
    used += static_cast<std::int64_t>(member.bytes.size());
    if (!read)
        member.refusal = REFUSE_DAMAGED;
    else if (static_cast<std::int64_t>(member.bytes.size()) > limit)
        member.refusal = limit == limits.member_bytes ? REFUSE_TOO_BIG : REFUSE_TOO_MUCH;
    else if (claim == CLAIM_GZIP) {
        // One level down: what it unpacks to, in place of its packed bytes,
        // within the same limits.
        std::vector<std::uint8_t> unpacked;
        const ArchiveSource packed{-1, member.bytes.data(), member.bytes.size()};
        if (!unpack_gzip(packed, limit, unpacked))
            member.refusal = REFUSE_NOT_GZIP;
        else if (static_cast<std::int64_t>(unpacked.size()) > limit)
            member.refusal = limit == limits.member_bytes ? REFUSE_TOO_BIG : REFUSE_TOO_MUCH;
        else {
            used += static_cast<std::int64_t>(unpacked.size()) - static_cast<std::int64_t>(member.bytes.size());
            member.bytes.swap(unpacked);
        }
    }
    if (member.refusal != REFUSE_NONE)
        std::vector<std::uint8_t>().swap(member.bytes);
    member.unpacked_size = static_cast<std::int64_t>(member.bytes.size());
}

// The member that stands for a damaged stretch, which has no name or
// size; it keeps the prefix of the archive it is in, for its title.
static ArchiveMember damaged_stretch(const std::string &prefix, std::int64_t place)
{
    return ArchiveMember{prefix, -1, true, false, place, REFUSE_DAMAGED, 0, {}};
}

// One pass over an archive. The first builds the list (read_archive); the
// walk reads the archive again in the same way, so that each member is
// where the list has it and the limits count the same bytes, and hands
// each claimed member on as it comes, its bytes freed after.
struct Pass {
    const ArchiveLimits &limits;
    ArchiveContents &contents;     // the members so far, without their bytes
    std::int64_t used;             // bytes unpacked, as the total counts them
    const ArchiveContents *listed; // the walk's list; none on the first pass
    MemberVisit visit;
    void *context;
    std::size_t next;              // the walk: the list's next member
    bool visit_stopped;            // the visit asked to stop
    bool stopped;                  // that, or the archive is no longer the
                                   // one listed
};

// A member read, added to the pass's members without its bytes. The walk
// hands a claimed one on as the list has it, with its bytes; should the
// list show it and its data now be refused (the file changed between the
// passes), with that refusal. A member that is not the list's next ends
// the walk.
static void add_member(Pass &pass, ArchiveMember &&member)
{
    const std::size_t at = pass.contents.members.size();
    std::vector<std::uint8_t> bytes;
    bytes.swap(member.bytes);
    pass.contents.members.push_back(std::move(member));
    if (!pass.listed || pass.stopped)
        return;
    const ArchiveMember &read = pass.contents.members[at];
    if (at != pass.next || at >= pass.listed->members.size() || pass.listed->members[at].name != read.name ||
        pass.listed->members[at].place != read.place) {
        pass.stopped = true;
        return;
    }
    pass.next = at + 1;
    const ArchiveMember &listed = pass.listed->members[at];
    if (!listed.claimed)
        return;
    ArchiveMember handed = listed;
    if (listed.refusal == REFUSE_NONE && read.refusal != REFUSE_NONE)
        handed.refusal = read.refusal;
    else if (listed.refusal == REFUSE_NONE)
        handed.bytes.swap(bytes);
    pass.visit_stopped = !pass.visit(pass.context, at, handed);
    pass.stopped = pass.visit_stopped;
}

static Refusal read_members(archive *reader, Pass &pass, const std::string &prefix);

// Why a member holds no data to show whatever its name says, by its kind;
// REFUSE_NONE for a regular file. A hard link's data is its target's,
// unless it carries its own (as a pax archive's may).
static Refusal kind_refusal(archive_entry *entry)
{
    const bool sized = archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0;
    if (archive_entry_hardlink(entry) && !sized)
        return REFUSE_HARD_LINK;
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
        return REFUSE_NONE;
    case AE_IFLNK:
        return REFUSE_SYMBOLIC_LINK;
    case AE_IFDIR:
        return REFUSE_FOLDER;
    case AE_IFCHR:
    case AE_IFBLK:
        return REFUSE_DEVICE;
    case AE_IFIFO:
        return REFUSE_FIFO;
    default:
        return archive_entry_hardlink(entry) ? REFUSE_NONE : REFUSE_NOT_A_FILE;
    }
}

// What the listing alone refuses: what a member's data would say is moot.
static bool is_listing_refusal(Refusal refusal)
{
    return refusal == REFUSE_PATH_OUT || refusal == REFUSE_ENCRYPTED || refusal == REFUSE_SYMBOLIC_LINK ||
           refusal == REFUSE_HARD_LINK || refusal == REFUSE_FOLDER || refusal == REFUSE_DEVICE ||
           refusal == REFUSE_FIFO || refusal == REFUSE_NOT_A_FILE;
}

// An archive inside an archive: its bytes within a member's limit, then
// its members one level down under its name and a slash, within the same
// limits. The archive itself is listed before them; claimed, for one line
// why not, when it cannot be read. Its bytes are held while its members
// are read, and freed after.
static void open_nested(archive *reader, archive_entry *entry, NameClaim claim, Pass &pass, ArchiveMember &&member)
{
    const ArchiveLimits &limits = pass.limits;
    ArchiveContents &contents = pass.contents;
    std::vector<std::uint8_t> packed;
    if (member.listed_size > limits.member_bytes)
        member.refusal = REFUSE_TOO_BIG;
    else if (archive_entry_is_encrypted(entry))
        member.refusal = REFUSE_ENCRYPTED;
    else if (!read_data(reader, limits.member_bytes, packed, member.listed_size))
        member.refusal = REFUSE_DAMAGED;
    else if (static_cast<std::int64_t>(packed.size()) > limits.member_bytes)
        member.refusal = REFUSE_TOO_BIG;
    const std::size_t at = contents.members.size();
    if (member.refusal != REFUSE_NONE) {
        add_member(pass, std::move(member));
        return;
    }
    // The walk knows from its list whether the first pass could read it,
    // and what that took back; an archive refused there is not opened.
    if (pass.listed && at < pass.listed->members.size() && pass.listed->members[at].claimed) {
        member.claimed = true;
        member.refusal = pass.listed->members[at].refusal;
        add_member(pass, std::move(member));
        return;
    }
    // Not claimed while its members are read: the walk hands them on, not it.
    member.claimed = false;
    add_member(pass, std::move(member));
    // What an archive that cannot be read added is taken back.
    const std::int64_t count_before = contents.count, used_before = pass.used;
    const bool claimed_before = contents.any_claimed;
    const Reader nested = open_reader(claim, ArchiveSource{-1, packed.data(), packed.size()});
    const Refusal refusal = nested ? read_members(nested.get(), pass, contents.members[at].name + "/")
                                   : REFUSE_NOT_ARCHIVE;
    if (refusal != REFUSE_NONE) {
        contents.members.erase(contents.members.begin() + static_cast<std::ptrdiff_t>(at) + 1, contents.members.end());
        contents.count = count_before;
        contents.any_claimed = claimed_before;
        pass.used = used_before;
        contents.members[at].refusal = refusal;
        contents.members[at].claimed = true;
    }
}

// Every header, and the data of each member to show, the names after
// prefix (an archive's own name and a slash, one level down); the refusal
// of the whole archive, if any.
static Refusal read_members(archive *reader, Pass &pass, const std::string &prefix)
{
    const ArchiveLimits &limits = pass.limits;
    ArchiveContents &contents = pass.contents;
    std::int64_t place = 0;      // of the entry in this archive
    bool in_damage = false;      // the last entry was a damaged stretch
    std::int64_t damage_at = -1; // where the last damaged header was
    archive_entry *entry;
    while (!pass.stopped) {
        const int status = archive_read_next_header(reader, &entry);
        if (status == ARCHIVE_EOF)
            return REFUSE_NONE;
        if (status == ARCHIVE_RETRY) {
            // As bsdtar does: on to the next good header, and one member
            // that says what was lost, however many headers it took.
            contents.log = archive_error_string(reader) ? archive_error_string(reader) : "damaged";
            // A reader that stays in one place would retry for ever.
            const std::int64_t at = archive_read_header_position(reader);
            if (at == damage_at)
                return REFUSE_NOT_ARCHIVE;
            damage_at = at;
            if (!in_damage) {
                ++place;
                if (++contents.count <= limits.members)
                    add_member(pass, damaged_stretch(prefix, place));
            }
            contents.any_claimed = true;
            in_damage = true;
            continue;
        }
        if (status < ARCHIVE_WARN) {
            contents.log = archive_error_string(reader) ? archive_error_string(reader) : "fatal";
            return REFUSE_NOT_ARCHIVE;
        }
        in_damage = false;
        // A nameless member keeps the prefix, for its title.
        ++contents.count;
        ArchiveMember member{prefix, -1, false, true, ++place, REFUSE_NONE, 0, {}};
        std::string name;
        member.named = entry_name(entry, name);
        member.name += name;
        if (!member.named && archive_error_string(reader))
            contents.log = archive_error_string(reader);
        // A folder's name ends in a slash, which is no part of its claim.
        const NameClaim claim = name_claim(name.data(), name.size() - (name.ends_with("/") ? 1 : 0));
        const Refusal kind = kind_refusal(entry);
        const bool c64 = member.named && (claim == CLAIM_C64 || claim == CLAIM_GZIP);
        const bool nested = member.named && kind == REFUSE_NONE && is_archive_claim(claim);
        // A C64 member makes the archive one to show, and so does one that
        // may be one for all we can tell; an archive of other members is
        // the host's to show as it usually does. A C64 name that holds no
        // file (a link, a folder, a device) is one too, so that a line
        // says why nothing follows it.
        contents.any_claimed = contents.any_claimed || c64 || !member.named;
        member.claimed = c64 || !member.named || nested;
        if (contents.count > limits.members)
            continue;
        member.listed_size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
        if (!member.named)
            member.refusal = REFUSE_NAME_UNREADABLE;
        else if (member.claimed && (leads_out(name) || leads_out(member.name)))
            member.refusal = REFUSE_PATH_OUT;
        else if (member.claimed && kind != REFUSE_NONE)
            member.refusal = kind;
        else if (nested && !prefix.empty())
            member.refusal = REFUSE_NESTED;
        else if (nested) {
            open_nested(reader, entry, claim, pass, std::move(member));
            continue;
        } else if (member.claimed)
            take_data(reader, entry, limits, pass.used, member);
        add_member(pass, std::move(member));
    }
    return REFUSE_NONE;
}

// Two members of one name: neither is shown, since which one a tool
// would unpack is anyone's guess.
static void refuse_twins(ArchiveContents &contents)
{
    std::map<std::string, int> seen;
    for (const ArchiveMember &member : contents.members)
        if (member.named)
            ++seen[member.name];
    for (ArchiveMember &member : contents.members)
        // What the listing alone refuses stays; what the data would say is moot.
        if (member.claimed && member.named && seen[member.name] > 1 && !is_listing_refusal(member.refusal)) {
            member.refusal = REFUSE_TWIN;
            member.unpacked_size = 0;
        }
}

ArchiveContents read_archive(NameClaim claim, const ArchiveSource &source, const ArchiveLimits &limits)
{
    ArchiveContents contents{REFUSE_NONE, 0, false, {}, {}};
    const Utf8Locale locale;
    const Reader reader = open_reader(claim, source);
    Pass pass{limits, contents, 0, nullptr, nullptr, nullptr, 0, false, false};
    contents.refusal = reader ? read_members(reader.get(), pass, "") : REFUSE_NOT_ARCHIVE;
    if (contents.refusal == REFUSE_NONE && contents.any_claimed && contents.count > limits.members)
        contents.refusal = REFUSE_TOO_MANY;
    if (contents.refusal == REFUSE_NONE)
        refuse_twins(contents);
    else
        contents.members.clear();
    return contents;
}

void walk_archive(NameClaim claim, const ArchiveSource &source, const ArchiveContents &contents, MemberVisit visit,
                  void *context, const ArchiveLimits &limits)
{
    if (contents.refusal != REFUSE_NONE)
        return;
    ArchiveContents walked{REFUSE_NONE, 0, false, {}, {}};
    Pass pass{limits, walked, 0, &contents, visit, context, 0, false, false};
    {
        const Utf8Locale locale;
        const Reader reader = open_reader(claim, source);
        if (reader)
            read_members(reader.get(), pass, "");
    }
    // The members that the walk never came to (the file changed between
    // the passes) are handed on as damaged.
    for (std::size_t at = pass.next; at < contents.members.size() && !pass.visit_stopped; ++at) {
        if (!contents.members[at].claimed)
            continue;
        ArchiveMember handed = contents.members[at];
        if (handed.refusal == REFUSE_NONE)
            handed.refusal = REFUSE_DAMAGED;
        pass.visit_stopped = !visit(context, at, handed);
    }
}

ArchiveMember read_gzip(const char *inner_name, const ArchiveSource &source, const ArchiveLimits &limits)
{
    ArchiveMember member{inner_name, -1, true, true, 1, REFUSE_NONE, 0, {}};
    if (!unpack_gzip(source, limits.member_bytes, member.bytes))
        member.refusal = REFUSE_NOT_GZIP;
    else if (static_cast<std::int64_t>(member.bytes.size()) > limits.member_bytes)
        member.refusal = REFUSE_TOO_BIG;
    if (member.refusal != REFUSE_NONE)
        std::vector<std::uint8_t>().swap(member.bytes);
    member.unpacked_size = static_cast<std::int64_t>(member.bytes.size());
    return member;
}
