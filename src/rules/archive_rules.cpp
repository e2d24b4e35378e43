// The rules' values and messages; the limits are those of a C64
// collection many times over, so that only a bomb or a hoax meets them.
#include "rules/archive_rules.h"

#include <cstring>

// A message, and the limit that it names (if any), in its unit.
struct RefusalRow {
    const char *before;
    std::int64_t ArchiveLimits::*limit;
    std::int64_t unit;
    const char *after;
};

static constexpr std::int64_t mib = 1 << 20;

// One row per Refusal, in its order.
static const RefusalRow refusal_rows[] = { /* ORDER REFUSAL */
    {"", nullptr, 1, ""},                                                                  // REFUSE_NONE
    {"not shown: its path leads out of the folder it would unpack to", nullptr, 1, ""},    // REFUSE_PATH_OUT
    {"not shown: another member has the same name", nullptr, 1, ""},                       // REFUSE_TWIN
    {"not shown: encrypted", nullptr, 1, ""},                                              // REFUSE_ENCRYPTED
    {"not shown: damaged", nullptr, 1, ""},                                                // REFUSE_DAMAGED
    {"not shown: it unpacks to more than ", &ArchiveLimits::member_bytes, mib, " MiB"},    // REFUSE_TOO_BIG
    {"not shown: the members shown unpack to more than ", &ArchiveLimits::total_bytes, mib,
     " MiB in all"},                                                                       // REFUSE_TOO_MUCH
    {"not shown: more than ", &ArchiveLimits::members, 1, " members"},                     // REFUSE_TOO_MANY
    {"not shown: damaged, truncated or not an archive of its kind", nullptr, 1, ""},       // REFUSE_NOT_ARCHIVE
    {"not gzip data, or damaged", nullptr, 1, ""},                                         // REFUSE_NOT_GZIP
    {"not shown: it is more than ", &ArchiveLimits::member_bytes, mib, " MiB"},            // REFUSE_FILE_TOO_BIG
    {"cannot be read", nullptr, 1, ""},                                                    // REFUSE_UNREADABLE
    {"not shown: not a regular file", nullptr, 1, ""},                                     // REFUSE_NOT_A_FILE
    {"not shown: its name cannot be read", nullptr, 1, ""},                                // REFUSE_NAME_UNREADABLE
    {"not shown: an archive two levels down is not opened", nullptr, 1, ""},              // REFUSE_NESTED
    {"not shown: a symbolic link", nullptr, 1, ""},                                        // REFUSE_SYMBOLIC_LINK
    {"not shown: a hard link to another member", nullptr, 1, ""},                          // REFUSE_HARD_LINK
    {"not shown: a folder", nullptr, 1, ""},                                               // REFUSE_FOLDER
    {"not shown: a device", nullptr, 1, ""},                                               // REFUSE_DEVICE
    {"not shown: a FIFO", nullptr, 1, ""},                                                 // REFUSE_FIFO
};
static_assert(sizeof refusal_rows / sizeof refusal_rows[0] == REFUSE_FIFO + 1);

std::string refusal_text(Refusal refusal, const ArchiveLimits &limits)
{
    const RefusalRow &row = refusal_rows[refusal];
    std::string text = row.before;
    if (row.limit)
        text += std::to_string(limits.*row.limit / row.unit);
    return text + row.after;
}

static char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

static bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether the name ends in the tail, compared without regard to case.
static bool ends_with(const char *name, std::size_t length, const char *tail)
{
    const std::size_t tail_length = std::strlen(tail);
    if (length < tail_length)
        return false;
    for (std::size_t i = 0; i < tail_length; ++i)
        if (lower(name[length - tail_length + i]) != tail[i])
            return false;
    return true;
}

// The C64 tails; must match preview/claimed-names, which every host's
// pattern is checked against.
static const char *const c64_tails[] = {".d64", ".d71", ".d81", ".d80", ".d82", ".g64", ".g71", ".nib", ".t64", ".tap", ".crt", ".sid", ".prg", ".lnx",
                                        ".koa", ".kla", ".art", ".ocp", ".dd",  ".ddl", ".jj",  ".ami", ".fli"};
static const char pc64_letters[] = "psur";

bool is_c64_name(const char *name, std::size_t length)
{
    for (const char *tail : c64_tails)
        if (ends_with(name, length, tail))
            return true;
    return length >= 4 && name[length - 4] == '.' && name[length - 3] != '\0' &&
           std::strchr(pc64_letters, lower(name[length - 3])) && is_digit(name[length - 2]) &&
           is_digit(name[length - 1]);
}

bool is_archive_claim(NameClaim claim)
{
    return claim == CLAIM_ZIP || claim == CLAIM_7Z || claim == CLAIM_TAR;
}

NameClaim name_claim(const char *name, std::size_t length)
{
    if (ends_with(name, length, ".zip"))
        return CLAIM_ZIP;
    if (ends_with(name, length, ".7z"))
        return CLAIM_7Z;
    if (ends_with(name, length, ".tar") || ends_with(name, length, ".tar.gz") || ends_with(name, length, ".tgz"))
        return CLAIM_TAR;
    if (ends_with(name, length, ".gz"))
        return is_c64_name(name, length - 3) ? CLAIM_GZIP : CLAIM_NONE;
    return is_c64_name(name, length) ? CLAIM_C64 : CLAIM_NONE;
}
