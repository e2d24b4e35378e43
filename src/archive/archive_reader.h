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
    std::string name;            // as stored; UTF-8 where the archive says so
    std::int64_t listed_size;    // as the archive states it; -1 if it does not
    bool claimed;                // a regular file of a C64 name
    Refusal refusal;             // claimed members only
    std::vector<std::uint8_t> bytes; // claimed members not refused
};

struct ArchiveContents {
    Refusal refusal;             // of the whole archive
    std::int64_t count;          // members counted, past the limit too
    bool any_claimed;
    std::vector<ArchiveMember> members; // at most the limits' members
};

// A zip, 7z or tar archive, by the rules and the limits given (the web
// page's are its own); claim is CLAIM_ZIP, CLAIM_7Z or CLAIM_TAR.
ArchiveContents read_archive(NameClaim claim, const ArchiveSource &source,
                             const ArchiveLimits &limits = archive_limits);

// One gzipped file, unpacked into member.bytes under the name given;
// member.refusal says why not.
ArchiveMember read_gzip(const char *inner_name, const ArchiveSource &source,
                        const ArchiveLimits &limits = archive_limits);

// Whether a member's name leads out of the folder it would unpack to.
bool leads_out(const std::string &name);
