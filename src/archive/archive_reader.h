// Reading archives with libarchive: the list of members, then the bytes of
// the members to show one at a time, into memory only; nothing is written
// to disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/archive_rules.h"

// Where an archive's bytes are: an open regular file, or bytes in memory.
struct ArchiveSource {
    int descriptor;            // or -1 for the bytes below
    const std::uint8_t *bytes;
    std::size_t size;
};

struct ArchiveMember {
    std::string name;            // as stored, UTF-8 where the archive says so;
                                 // one level down after its archive's name
                                 // and a slash (a nameless one's: just that)
    std::int64_t listed_size;    // as the archive states it; -1 if it does not
    bool claimed;                // shown: a regular file of a C64 name, a
                                 // gzipped or archive one, or a nameless one
    bool named;                  // false for a damaged stretch, or a name that
                                 // cannot be read: then place stands for it
    std::int64_t place;          // 1 for its archive's first member, and on
    Refusal refusal;             // claimed members only
    std::int64_t unpacked_size;  // claimed members not refused: how many
                                 // bytes they hold (0 for the others)
    std::vector<std::uint8_t> bytes; // claimed members not refused, as
                                     // walk_archive hands them on (a list
                                     // holds none); a gzipped one's as they
                                     // unpack
};

struct ArchiveContents {
    Refusal refusal;             // of the whole archive
    std::int64_t count;          // members counted, past the limit too
    bool any_claimed;            // a C64 member, gzipped or not, or a nameless one
    std::vector<ArchiveMember> members; // at most the limits' members
    std::string log;             // libarchive's own words on what went wrong,
                                 // for a log, never for the output
};

// The list of an archive of members (is_archive_claim), by the rules and
// the limits given (the web page's are its own), read once from its
// start. Every claimed member's data is read to tell its refusal, within
// the limits, one member at a time, and freed: the list holds no member's
// bytes. A damaged stretch between members is one nameless member refused
// as damaged. One level down, within the same limits, a gzipped C64
// member is unpacked and an archive inside is read, its members listed
// after it; an archive two levels down is refused as not opened.
ArchiveContents read_archive(NameClaim claim, const ArchiveSource &source,
                             const ArchiveLimits &limits = archive_limits);

// Called for each claimed member of a list in turn, with its index in
// contents.members and the member as the list has it, its bytes read
// again; false ends the walk. The bytes are freed when it returns, unless
// it takes them.
using MemberVisit = bool (*)(void *context, std::size_t index, ArchiveMember &member);

// Reads the archive that read_archive listed as contents again from its
// start, with the same source, claim and limits, and hands each claimed
// member on to visit in the list's order, holding one member's bytes at a
// time (and an archive inside's while its members are read). A member
// that the archive no longer holds as listed (the file changed between
// the readings) is handed on as damaged. Nothing, when the list is
// refused as a whole.
void walk_archive(NameClaim claim, const ArchiveSource &source, const ArchiveContents &contents,
                  MemberVisit visit, void *context, const ArchiveLimits &limits = archive_limits);

// One gzipped file, unpacked into member.bytes under the name given;
// member.refusal says why not.
ArchiveMember read_gzip(const char *inner_name, const ArchiveSource &source,
                        const ArchiveLimits &limits = archive_limits);

// Whether a member's name leads out of the folder it would unpack to.
bool leads_out(const std::string &name);
