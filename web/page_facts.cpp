// The names, limits and shell words that the web page takes from the
// engine, made from the enums, limits and quoting of the C++ side, so that
// the page holds no copy that could drift.
#include "page_facts.h"

#include <cstring>
#include <iterator>
#include <string>

#include "cli/detect_file_kind.h"
#include "formats/crt.h"
#include "formats/psid.h"
#include "formats/tap.h"
#include "notes/outside_text.h"
#include "rules/archive_rules.h"

namespace {

struct PageKind {
    const char *name;
    bool shown_otherwise;
};
const PageKind page_kinds[] = { /* ORDER KIND */
    // A tune is named by its signature, as its format is.
    {"machine code", false}, {"BASIC", true}, {"D64", true}, {"T64", true}, {psid_signature, true}, {"PC64", true},
};
static_assert(std::size(page_kinds) == KIND_PC64 + 1);

const char *const claim_names[] = { /* ORDER CLAIM */
    "none", "C64", "gzip", "zip", "7z", "tar",
};
static_assert(std::size(claim_names) == CLAIM_TAR + 1);

const struct {
    const char *name;
    std::int64_t value;
} page_limits[] = {
    {"member_bytes", page_archive_limits.member_bytes},
    {"total_bytes", page_archive_limits.total_bytes},
    {"members", page_archive_limits.members},
    {"name_bytes", static_cast<std::int64_t>(page_archive_limits.name_bytes)},
    {"shown_bytes", page_archive_limits.shown_bytes},
    // What the page holds at once of the reports of one disk or archive,
    // and of an archive's members' bytes: the preview's bound on its text.
    {"held_bytes", archive_limits.shown_bytes},
};

bool within(std::int32_t number, std::size_t count)
{
    return number >= 0 && static_cast<std::size_t>(number) < count;
}

} // namespace

const char *petpeek_page_kind_name(std::int32_t kind)
{
    return within(kind, std::size(page_kinds)) ? page_kinds[kind].name : nullptr;
}

std::int32_t petpeek_page_kind_shown_otherwise(std::int32_t kind)
{
    return within(kind, std::size(page_kinds)) && page_kinds[kind].shown_otherwise;
}

std::string page_kind_name(const FileNature &nature)
{
    if (!nature.holds_files)
        return page_kinds[nature.kind].name;
    std::string name = container_kind_name(nature);
    for (char &c : name)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return name;
}

const char *petpeek_page_claim_name(std::int32_t claim)
{
    return within(claim, std::size(claim_names)) ? claim_names[claim] : nullptr;
}

std::int32_t petpeek_page_is_archive_claim(std::int32_t claim)
{
    return within(claim, std::size(claim_names)) && is_archive_claim(static_cast<NameClaim>(claim));
}

double petpeek_page_limit(const char *name)
{
    for (const auto &limit : page_limits)
        if (std::strcmp(limit.name, name) == 0)
            return static_cast<double>(limit.value);
    return -1;
}

const char *petpeek_page_shell_word(const char *text, std::int32_t length, std::int32_t option_value)
{
    static std::string word;
    const std::string given(text, static_cast<std::size_t>(length));
    word = shell_word(given);
    // shell_word's quotes open with ' or $', neither of which holds "./",
    // so the first ./ is the one it put before the dash.
    if (option_value && given.starts_with("-"))
        word.erase(word.find("./"), 2);
    return word.c_str();
}
