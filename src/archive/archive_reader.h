// Reading archives with libarchive: the list of members, and the bytes of
// the members to show, into memory only; nothing is written to disk.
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
    std::vector<std::uint8_t> bytes; // claimed members not refused; a gzipped
                                     // one's as they unpack
};

struct ArchiveContents {
    Refusal refusal;             // of the whole archive
    std::int64_t count;          // members counted, past the limit too
    bool any_claimed;            // a C64 member, gzipped or not, or a nameless one
    std::vector<ArchiveMember> members; // at most the limits' members
    std::string log;             // libarchive's own words on what went wrong,
                                 // for a log, never for the output
};

// An archive of members (is_archive_claim), by the rules and the limits
// given (the web page's are its own), read once from its start. A
// damaged stretch between members is one nameless member refused as
// damaged. One level down, within the same limits, a gzipped C64 member
// is unpacked and an archive inside is read, its members listed after
// it; an archive two levels down is refused as not opened.
ArchiveContents read_archive(NameClaim claim, const ArchiveSource &source,
                             const ArchiveLimits &limits = archive_limits);

// One gzipped file, unpacked into member.bytes under the name given;
// member.refusal says why not.
ArchiveMember read_gzip(const char *inner_name, const ArchiveSource &source,
                        const ArchiveLimits &limits = archive_limits);

// Whether a member's name leads out of the folder it would unpack to.
bool leads_out(const std::string &name);
