// The web page's archive engine: petpeek-show's archive module on
// libarchive, which opens archives and gzipped C64 files and writes Save
// all's zip; a module apart from petpeek's runs (web/engine.cpp).
#include <archive.h>
#include <archive_entry.h>


#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <emscripten/emscripten.h>

#include "archive/archive_reader.h"
#include "archive/utf8_locale.h"
#include "show/show_archive.h"

// What the engine hands the page: an archive's contents, or a zip that it
// wrote, as bytes that the page reads (web/worker.js, which must match the
// layout), each number in four bytes, least significant first.
static std::vector<std::uint8_t> handed;

static void hand_number(std::size_t number)
{
    for (int shift = 0; shift < 32; shift += 8)
        handed.push_back(static_cast<std::uint8_t>(number >> shift));
}

static void hand_bytes(const void *bytes, std::size_t size)
{
    hand_number(size);
    const auto *from = static_cast<const std::uint8_t *>(bytes);
    handed.insert(handed.end(), from, from + size);
}

static void hand_text(const std::string &text)
{
    hand_bytes(text.data(), text.size());
}

// A claimed member: the name its report is detected by, its title as
// petpeek-show shows it, its refusal's message (empty when it is shown),
// its size, whether its bytes come with it, and its bytes or none.
static void hand_member(const ArchiveMember &member, bool with_bytes)
{
    hand_text(member_report_name(member));
    hand_text(member_title(member, DISPLAY_UTF8, page_archive_limits));
    hand_text(member.refusal == REFUSE_NONE ? "" : refusal_text(member.refusal, page_archive_limits));
    hand_number(static_cast<std::size_t>(member.unpacked_size));
    hand_number(with_bytes);
    hand_bytes(member.bytes.data(), with_bytes ? member.bytes.size() : 0);
}

// Which claimed members' bytes the walk hands: from the one numbered from
// (0 for the first claimed) on, while they come to at most held bytes,
// the first of them always. The page holds no more of an archive at once,
// and asks again, from a later member, for the rest. The walk ends at the
// first member past them, which saves unpacking the rest once more.
struct HeldMembers {
    std::size_t from;
    std::size_t until = 0;   // the first claimed member past them
    std::size_t claimed = 0; // claimed members handed so far
    std::size_t next_at = 0; // the index in contents.members after the last handed
};

static std::int64_t held_window(const ArchiveContents &contents, HeldMembers &wanted, std::int64_t held)
{
    std::int64_t taken = 0;
    wanted.until = 0;
    for (const ArchiveMember &member : contents.members) {
        if (!member.claimed)
            continue;
        if (wanted.until >= wanted.from && member.refusal == REFUSE_NONE) {
            if (taken > 0 && taken + member.unpacked_size > held)
                break;
            taken += member.unpacked_size;
        }
        ++wanted.until;
    }
    return taken;
}

static bool hand_walked(void *context, std::size_t at, ArchiveMember &member)
{
    HeldMembers &wanted = *static_cast<HeldMembers *>(context);
    if (wanted.claimed >= wanted.until)
        return false;
    hand_member(member, wanted.claimed >= wanted.from && member.refusal == REFUSE_NONE);
    ++wanted.claimed;
    wanted.next_at = at + 1;
    return true;
}

// Opens a zip, 7z or tar archive, or a gzipped C64 file, named name, by
// the rules of archive_rules.h with the page's limits, as petpeek-show
// does: the claim (NameClaim), the whole file's refusal, the member list
// in the UTF-8 form, and each claimed member, with its bytes where
// HeldMembers takes them (from, held). Returns the length of what
// petpeek_page_handed() then points to.
extern "C" EMSCRIPTEN_KEEPALIVE std::int32_t petpeek_page_open_archive(const char *name, const std::uint8_t *bytes,
                                                                      std::int32_t size, std::int32_t from,
                                                                      double held)
{
    const std::size_t length = std::strlen(name);
    const NameClaim claim = name_claim(name, length);
    const ArchiveSource source{-1, bytes, static_cast<std::size_t>(size)};
    handed.clear();
    hand_number(claim);
    if (claim == CLAIM_GZIP) {
        const ArchiveMember member = read_gzip(std::string(name, length - 3).c_str(), source, page_archive_limits);
        hand_text(member.refusal == REFUSE_NONE ? "" : refusal_text(member.refusal, page_archive_limits));
        hand_text("");
        hand_number(member.refusal == REFUSE_NONE);
        if (member.refusal == REFUSE_NONE)
            hand_member(member, true);
        return static_cast<std::int32_t>(handed.size());
    }
    const ArchiveContents contents = read_archive(claim, source, page_archive_limits);
    HeldMembers wanted{static_cast<std::size_t>(from < 0 ? 0 : from)};
    // Room for it all at once: the members handed, beside the archive and
    // the member read, must not double on the way. The members are read
    // into it one at a time.
    std::size_t room = 64 + static_cast<std::size_t>(held_window(contents, wanted, static_cast<std::int64_t>(held)));
    for (const ArchiveMember &member : contents.members)
        room += member.claimed ? 6 * 4 + 4 * member.name.size() + 128 : 0;
    handed.reserve(handed.size() + room);
    hand_text(contents.refusal == REFUSE_NONE ? "" : refusal_text(contents.refusal, page_archive_limits));
    hand_text(contents.refusal == REFUSE_NONE ? member_list(contents, DISPLAY_UTF8, page_archive_limits) : "");
    std::size_t claimed = 0;
    for (const ArchiveMember &member : contents.members)
        claimed += member.claimed;
    hand_number(contents.refusal == REFUSE_NONE ? claimed : 0);
    walk_archive(claim, source, contents, hand_walked, &wanted, page_archive_limits);
    // The members after the held ones, as the list has them, without their
    // bytes: the walk stopped before them.
    if (contents.refusal == REFUSE_NONE)
        for (std::size_t at = wanted.next_at; at < contents.members.size(); ++at)
            if (contents.members[at].claimed)
                hand_member(contents.members[at], false);
    return static_cast<std::int32_t>(handed.size());
}

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t *petpeek_page_handed()
{
    return handed.data();
}

// Save all: a zip of the reports, stored without compression, written by
// libarchive into the handed bytes; names in UTF-8, marked so.
//
// libarchive turns names into the locale's character set, so the zip is
// written in a C.UTF-8 locale of this thread alone, from zip_begin to
// zip_end (archive/utf8_locale.h), as the archive reader reads them: the one way
// the engine sets a locale, which leaves the rest of the instance as it was.
struct SavedZip {
    Utf8Locale locale;
    std::unique_ptr<archive, decltype(&archive_write_free)> zip{archive_write_new(), archive_write_free};
};
static std::optional<SavedZip> saved;

static la_ssize_t save_into_handed(archive *, void *, const void *bytes, std::size_t size)
{
    const auto *from = static_cast<const std::uint8_t *>(bytes);
    handed.insert(handed.end(), from, from + size);
    return static_cast<la_ssize_t>(size);
}

extern "C" EMSCRIPTEN_KEEPALIVE int petpeek_page_zip_begin()
{
    handed.clear();
    archive *zip = saved.emplace().zip.get();
    if (archive_write_set_format_zip(zip) != ARCHIVE_OK ||
        archive_write_set_options(zip, "zip:compression=store,zip:hdrcharset=UTF-8") != ARCHIVE_OK ||
        archive_write_set_bytes_per_block(zip, 0) != ARCHIVE_OK ||
        archive_write_open2(zip, nullptr, nullptr, save_into_handed, nullptr, nullptr) != ARCHIVE_OK) {
        saved.reset();
        return 0;
    }
    return 1;
}

// One report under its path, dated when it is saved (seconds since 1970).
extern "C" EMSCRIPTEN_KEEPALIVE int petpeek_page_zip_add(const char *path, const std::uint8_t *bytes,
                                                         std::int32_t size, double when)
{
    archive *zip = saved->zip.get();
    const std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry{archive_entry_new(),
                                                                            archive_entry_free};
    archive_entry_set_pathname_utf8(entry.get(), path);
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), size);
    archive_entry_set_mtime(entry.get(), static_cast<time_t>(when), 0);
    return archive_write_header(zip, entry.get()) >= ARCHIVE_WARN &&
           archive_write_data(zip, bytes, static_cast<std::size_t>(size)) == size;
}

// Ends the zip; returns its length, which petpeek_page_handed() points to,
// or -1 when it could not be written.
extern "C" EMSCRIPTEN_KEEPALIVE std::int32_t petpeek_page_zip_end()
{
    const bool closed = archive_write_close(saved->zip.get()) == ARCHIVE_OK;
    saved.reset();
    return closed ? static_cast<std::int32_t>(handed.size()) : -1;
}
