// The one set of rules for showing what an archive holds: its limits, each
// refusal and its message, and which names are shown as C64 files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/detect_file_kind.h"

// The bytes of a member's name that a list shows, then "...": as many as
// detection reads of a name.
inline constexpr std::size_t shown_name_bytes = name_window;

// What one archive may make us unpack and show; past these, a refusal.
struct ArchiveLimits {
    std::int64_t member_bytes; // one member, or a gzipped file, unpacked
    std::int64_t total_bytes;  // the claimed members of one archive together
    std::int64_t members;      // members of one archive
    std::size_t name_bytes;    // bytes of a member's name shown, then "..."
    std::int64_t shown_bytes;  // text of one preview or textconv, then a note
};
inline constexpr ArchiveLimits archive_limits = {
    16 << 20, // 16 MiB a member: a C64 collection's largest file many times over
    64 << 20, // 64 MiB in all
    1000,     // members
    shown_name_bytes,
    // 4 MiB of text: the longest report of a file of 64 KiB, a disassembly
    // of one-byte instructions, is under 2 MiB.
    4 << 20,
};
// The web page's: a user there opens a whole collection on purpose, in a
// browser tab that holds it, so more members and more in all. A report
// longer than shown_bytes ends the page's run (web/page_facts.cpp hands
// the page these limits).
inline constexpr ArchiveLimits page_archive_limits = {
    16 << 20,  // 16 MiB a member, as above
    256 << 20, // 256 MiB in all
    10000,     // members
    shown_name_bytes,
    16 << 20,  // 16 MiB of text
};

// Why a member, or a whole archive, is not shown.
enum Refusal { /* ORDER REFUSAL */
    REFUSE_NONE,
    REFUSE_PATH_OUT,
    REFUSE_TWIN,
    REFUSE_ENCRYPTED,
    REFUSE_DAMAGED,
    REFUSE_TOO_BIG,
    REFUSE_TOO_MUCH,
    REFUSE_TOO_MANY,
    REFUSE_NOT_ARCHIVE,
    REFUSE_NOT_GZIP,
    REFUSE_FILE_TOO_BIG,
    REFUSE_UNREADABLE,
    REFUSE_NOT_A_FILE,
    REFUSE_NAME_UNREADABLE,
    REFUSE_NESTED,
    // Members that hold no data of their own, whatever their name says.
    REFUSE_SYMBOLIC_LINK,
    REFUSE_HARD_LINK,
    REFUSE_FOLDER,
    REFUSE_DEVICE,
    REFUSE_FIFO
};

// The one-line message of a refusal, without its line end; for a whole
// archive it follows the archive's name and ": ". Must match what
// tests/preview/archives.sh expects. The numbers in it are those of the
// limits given.
std::string refusal_text(Refusal refusal, const ArchiveLimits &limits = archive_limits);

// How a name asks to be opened: as an archive of members, as one gzipped
// C64 file, as a C64 file itself, or not at all.
enum NameClaim { /* ORDER CLAIM */
    CLAIM_NONE,
    CLAIM_C64,
    CLAIM_GZIP,
    CLAIM_ZIP,
    CLAIM_7Z,
    CLAIM_TAR
};

// Whether the claim is of an archive of members (zip, 7z, tar), which
// read_archive reads and petpeek-show lists.
bool is_archive_claim(NameClaim claim);

// Whether the name ends in one of the C64 tails that petpeek-preview and
// every host claim (claimed-names in preview/ is the list); any case.
bool is_c64_name(const char *name, std::size_t length);

// The claim of a whole name, by its tail.
NameClaim name_claim(const char *name, std::size_t length);
