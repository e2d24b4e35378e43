// The records of one C64 file: its kind, names, a tune's texts, its BASIC
// listing and digests, as petpeek-show reads the file.
#include "catalog/catalog_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "archive/archive_reader.h"
#include "catalog/catalog_budget.h"
#include "catalog/catalog_digest.h"
#include "catalog/catalog_path.h"
#include "cbm/display_form.h"
#include "cbm/report_output.h"
#include "cbm/file_type_name.h"
#include "cbm/petscii.h"
#include "contents/image_contents.h"
#include "disk/disk_image.h"
#include "disk/geos_file.h"
#include "formats/c64_picture.h"
#include "formats/cbm_disk.h"
#include "formats/crt.h"
#include "formats/lynx.h"
#include "formats/pc64.h"
#include "formats/psid.h"
#include "formats/t64.h"
#include "notes/outside_text.h"
#include "show/show_picture.h"
#include "show/read_limited.h"
#include "viewers/basic_lister.h"

static const char *const kind_names[] = { /* ORDER CATALOGKIND */
    "code",  // CATALOG_CODE
    "basic", // CATALOG_BASIC
    "d64",   // CATALOG_D64
    "t64",   // CATALOG_T64
    "sid",   // CATALOG_SID
    "pc64",  // CATALOG_PC64
    "d71",   // CATALOG_D71
    "d81",   // CATALOG_D81
    "d80",   // CATALOG_D80
    "d82",   // CATALOG_D82
    "seq",   // CATALOG_SEQ
    "usr",   // CATALOG_USR
    "rel",   // CATALOG_REL
    "g64",   // CATALOG_G64
    "g71",   // CATALOG_G71
    "nib",   // CATALOG_NIB
    "lnx",   // CATALOG_LNX
    "tap",   // CATALOG_TAP
    "crt",   // CATALOG_CRT
    "picture", // CATALOG_PICTURE
};
static_assert(sizeof kind_names / sizeof kind_names[0] == catalog_kind_count);

const char *kind_name(CatalogKind kind)
{
    return kind_names[kind];
}

bool kind_of_name(const std::string &name, CatalogKind &kind)
{
    for (int k = 0; k < catalog_kind_count; ++k) {
        if (name == kind_names[k]) {
            kind = static_cast<CatalogKind>(k);
            return true;
        }
    }
    return false;
}

static std::string petscii_ascii(const std::string &name);

static std::string byte_text(const std::uint8_t *bytes, unsigned length)
{
    return std::string(reinterpret_cast<const char *>(bytes), length);
}

// A name field of a disk's header without the shifted spaces (and blanks)
// that fill it.
static std::string unfilled(const std::uint8_t *bytes, unsigned length)
{
    while (length > 0 && (bytes[length - 1] == petscii_shifted_space || bytes[length - 1] == ' '))
        --length;
    return byte_text(bytes, length);
}

// A program of petpeek's kind as petpeek-show lists it: BASIC of another
// machine (by its load address) is BASIC too.
static CatalogKind program_kind(FileKind kind, const FileImage &image)
{
    BasicDialect dialect;
    if (kind == KIND_MACHINE_CODE && basic_dialect_by_address(image, dialect))
        return CATALOG_BASIC;
    return static_cast<CatalogKind>(kind);
}

// The kind of a container's images, by the name of its kind (a disk's
// drive's tail), which kind_names has: every container's, as the
// catalogue's tests check. A D64 of 40 or 42 tracks is a D64 still.
static CatalogKind container_kind(const FileNature &nature)
{
    CatalogKind kind = CATALOG_CODE;
    kind_of_name(container_kind_name(nature), kind);
    return kind;
}

// The catalogue's kind of a file by what it is: a container's, or
// petpeek's own.
static CatalogKind nature_kind(const FileNature &nature, const FileImage &image)
{
    return nature.holds_files ? container_kind(nature) : program_kind(nature.kind, image);
}

// The files of a Lynx archive that the last file of a disk or a tape is, as
// petpeek-show shows them under it: each at ARCHIVE::NAME, within what is
// left of the budget of the image's files. Not those of an archive inside
// a Lynx archive's file, which petpeek-show shows as its BASIC.
static void add_lynx_files(ContainedImage &contained, std::int64_t &left)
{
    const ContainedFile &archive = contained.files.back();
    const FileImage bytes{archive.bytes.data(), static_cast<std::int32_t>(archive.bytes.size())};
    if (!archive.fault.empty() || !has_lynx_signature(bytes))
        return;
    ImageContents lynx;
    open_contents(bytes, FileNature{KIND_BASIC, true, CONTAINER_LYNX, DISK_D64_35}, lynx);
    const std::string below = archive.place + "::";
    for (HeldFile &file : lynx.files) {
        if (!in_whole_report(file) && file.state != HELD_OUTSIDE)
            continue;
        const std::string stored = byte_text(file.name, file.name_length);
        const std::string place = below + typed_name(file.name, file.name_length);
        if (left <= 0) {
            contained.files.push_back({place, stored, file.type, file.type_name, file.blocks, {}, over_budget_text});
            continue;
        }
        left -= static_cast<std::int64_t>(file.bytes.size());
        contained.files.push_back({place, stored, file.type, file.type_name, file.blocks, std::move(file.bytes),
                                   file.state == HELD_OUTSIDE ? "that entry holds no data" : file.fault});
    }
}

bool contained_files(const FileImage &image, const FileNature &nature, ContainedImage &contained)
{
    // Read by image_contents, as petpeek-show reads them; the catalogue's
    // tests check the bytes of each file against petpeek-show --bytes.
    ImageContents contents;
    if (!open_contents(image, nature, contents))
        return false;
    contained = ContainedImage{"", "", "", {}};
    // A cartridge's name (ASCII, not PETSCII) and hardware type, from its
    // header, for a search to find it by; its chips are no files of their own.
    if (nature.container == CONTAINER_CRT) {
        const CrtHeader header = parse_crt_header(image);
        contained.name = byte_text(header.name, static_cast<unsigned>(header.name_length));
        const char *type = header.machine == static_cast<int>(crt_c64) ? crt_hardware_name(header.hardware_type)
                                                                      : nullptr;
        contained.cartridge_type = std::string(crt_machines[header.machine].name) + " cartridge, hardware type " +
                                   std::to_string(header.hardware_type) + (type ? std::string(" (") + type + ")" : "");
    }
    if (contents.is_disk) {
        const DirectoryHeader header = directory_header(contents.disk, -1);
        contained.name = unfilled(header.name, cbm_name_length);
        contained.id = byte_text(header.id + cbm_id_in_field, cbm_id_length);
    }
    // Entries whose chains share their sectors could each take the disk's
    // size again: past the budget, a file is its entry and the line why.
    std::int64_t left = files_byte_budget(image.size);
    // At most one record a file: no copy of them all while the list grows.
    contained.files.reserve(contents.files.size());
    for (HeldFile &file : contents.files) {
        // A tape entry whose bytes lie outside it is recorded with that
        // fault; separators, partitions and DEL entries hold no file of
        // their own (a partition's files are entries of their own).
        if (!in_whole_report(file) && file.state != HELD_OUTSIDE)
            continue;
        const std::string stored = byte_text(file.name, file.name_length);
        // The place names the file as petpeek-show's LOAD-style matching
        // finds it, so that the place opens as it is printed.
        std::string place = typed_name(file.name, file.name_length);
        if (const HeldFile *part = partition_of(contents, file))
            place = typed_name(part->name, part->name_length) + "/" + place;
        if (!contents.is_disk) {
            // A tape's files are read whole, within the budget, by the reader.
            static const char *const problems[] = { /* ORDER HELDSTATE */
                "", "", "that entry holds no data", over_budget_text};
            const std::string problem = file.fault.empty() ? problems[file.state] : file.fault;
            contained.files.push_back({place, stored, file.type, file.type_name, file.blocks,
                                       take_held_bytes(contents, file), problem});
            if (nature.container != CONTAINER_LYNX)
                add_lynx_files(contained, left);
            continue;
        }
        if (left <= 0) {
            contained.files.push_back({place, stored, file.type, file.type_name, file.blocks, {}, over_budget_text});
            continue;
        }
        // A GEOS file in the Convert form, as petpeek-show --bytes writes it.
        if (file.geos) {
            const GeosFile geos = read_geos_file(contents.disk, file.entry);
            std::vector<std::uint8_t> form;
            const bool whole = geos_convert_form(geos, form);
            const ChainStop stop = geos_fault(geos);
            left -= static_cast<std::int64_t>(geos_byte_count(geos));
            contained.files.push_back({place, stored, file.type, file.type_name, file.blocks, std::move(form),
                                       !whole ? geos_convert_too_long_text
                                       : stop.fault == CHAIN_WHOLE ? "" : chain_fault_text(stop),
                                       geos.class_name, geos.author, geos.description});
            continue;
        }
        FileBytes read = held_file_bytes(contents, file);
        left -= static_cast<std::int64_t>(read.bytes.size());
        contained.files.push_back({place, stored, file.type, file.type_name, file.blocks, std::move(read.bytes),
                                   held_fault_text(file, read)});
        add_lynx_files(contained, left);
    }
    return true;
}

std::string shown_outside_name(const std::string &name)
{
    return outside_text(name, DISPLAY_UTF8);
}

std::string ascii_outside_name(const std::string &name)
{
    return outside_text(name, DISPLAY_ASCII);
}

// A field's bytes up to its first zero byte, within its length, without
// the padding (blanks and shifted spaces) at its end.
static std::string field_bytes(const void *bytes, std::size_t length)
{
    const char *text = static_cast<const char *>(bytes);
    std::size_t used = 0;
    while (used < length && text[used] != 0)
        ++used;
    std::string field(text, used);
    while (!field.empty() && (field.back() == ' ' || static_cast<std::uint8_t>(field.back()) == petscii_shifted_space))
        field.pop_back();
    return field;
}

// A PETSCII name as a UTF-8 screen draws it, and as ASCII, as petpeek's
// reports give them.
static std::string petscii_shown(const std::string &name)
{
    std::string shown;
    for (const char c : name) {
        char out[display_char_room];
        shown.append(out, display_petscii_char(static_cast<std::uint8_t>(c), DISPLAY_UTF8, CHARSET_UPPER_GRAPHICS, out));
    }
    return shown;
}

// A PETSCII name as it is typed for LOAD-style matching to find it,
// where that differs from its display form (shown): what a search finds
// it by beside that form.
static std::string petscii_typed(const std::string &name, const std::string &shown)
{
    std::string typed = typed_name(reinterpret_cast<const std::uint8_t *>(name.data()), static_cast<unsigned>(name.size()));
    return typed == shown ? std::string() : typed;
}

static std::string petscii_ascii(const std::string &name)
{
    std::string ascii;
    for (const char c : name)
        ascii += petscii_text_char(static_cast<std::uint8_t>(c), true);
    return ascii;
}

// A stored field (a tape's name, a tune's texts) in a form.
static std::string stored_shown(const std::string &field, DisplayForm form)
{
    std::string shown;
    for (const char c : field) {
        char out[display_char_room];
        shown.append(out, display_char(static_cast<std::uint8_t>(c), form, out));
    }
    return shown;
}

// The listing in the C64's view, as petpeek-show gives it (the lines as
// LOAD relinks them), in the ASCII form of a locale that is not UTF-8:
// the same letters that a query types. Each reader thread writes its own
// listing into memory, so that none waits for another's. A string that
// cannot grow (the file's budget spent) is that refusal.
static std::string basic_listing(const FileImage &image)
{
    std::string text;
    try {
        // In the dialect of its load address, as petpeek-show lists it.
        BasicDialect dialect = BASIC_V2;
        basic_dialect_by_address(image, dialect);
        list_basic_dialect(text_output(text, DISPLAY_ASCII), image, dialect);
    } catch (const std::bad_alloc &) {
        throw BudgetExceeded();
    } catch (const std::length_error &) {
        throw BudgetExceeded();
    }
    return text;
}

// The fields of a kind that petpeek detects; the others have theirs from
// the disk reader.
static void describe(CatalogEntry &entry, const FileImage &image, const std::string &detected)
{
    // A picture: its format as the class, its size and colours as the
    // description, as petpeek-show's line gives them.
    C64Picture picture;
    if (entry.kind == CATALOG_PICTURE && read_c64_picture(detected.c_str(), image, picture)) {
        entry.load_address = picture.load_address;
        entry.geos_class = picture_format_names[picture.format];
        entry.geos_description = picture_fields(picture);
        return;
    }
    if (entry.kind > CATALOG_PC64)
        return;
    switch (static_cast<FileKind>(entry.kind)) {
    case KIND_MACHINE_CODE:
    case KIND_BASIC:
        if (image.size >= 2)
            entry.load_address = image_le16(image, 0);
        if (entry.kind == CATALOG_BASIC)
            entry.basic = basic_listing(image);
        break;
    case KIND_D64: {
        // Every D64 keeps its header where a 35-track disk does.
        CbmHeader header{};
        if (!read_cbm_header(DISK_D64_35, image, header))
            break;
        const std::string name = field_bytes(header.name, sizeof header.name);
        entry.disk_name = petscii_shown(name);
        entry.disk_ascii = petscii_ascii(name);
        entry.disk_id = petscii_ascii(field_bytes(header.id, sizeof header.id));
        break;
    }
    case KIND_T64: {
        const T64Header header = parse_t64_header(image);
        const std::string name = field_bytes(header.name, header.name_length);
        entry.disk_name = stored_shown(name, DISPLAY_UTF8);
        entry.disk_ascii = stored_shown(name, DISPLAY_ASCII);
        break;
    }
    case KIND_PSID: {
        const PsidHeader header = parse_psid_header(image);
        entry.tune_name = stored_shown(field_bytes(header.name.bytes, header.name.length), DISPLAY_UTF8);
        entry.author = stored_shown(field_bytes(header.author.bytes, header.author.length), DISPLAY_UTF8);
        entry.tune_released = stored_shown(field_bytes(header.released.bytes, header.released.length), DISPLAY_UTF8);
        entry.load_address = header.load_address;
        break;
    }
    case KIND_PC64: {
        const Pc64Container container = parse_pc64(image);
        const std::string name =
            field_bytes(container.name, std::min(container.name_length, pc64_name_length));
        entry.name = name;
        entry.name_shown = petscii_shown(name);
        entry.name_ascii = petscii_ascii(name);
        entry.name_typed = petscii_typed(name, entry.name_shown);
        entry.load_address = container.load_address;
        break;
    }
    }
}

static std::string last_component(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

static CatalogEntry blank_entry(const std::string &inner, CatalogKind kind, const std::uint8_t *bytes,
                                std::size_t size)
{
    CatalogEntry entry{};
    entry.inner = inner;
    entry.kind = kind;
    entry.size = static_cast<std::int64_t>(size);
    entry.blocks = -1;
    entry.load_address = -1;
    entry.sha1 = sha1_hex(bytes, size);
    entry.crc32 = crc32_hex(bytes, size);
    return entry;
}

// The name that petpeek-show's report of a file on a disk or tape detects
// its kind by (held_detection_name).
static std::string held_name(const ContainedFile &file)
{
    return held_detection_name(reinterpret_cast<const std::uint8_t *>(file.stored_name.data()),
                               static_cast<unsigned>(file.stored_name.size()));
}

// What a file on a disk or tape is, as petpeek-show's report of it takes
// it (held_kind): SEQ, USR and REL by their type, a program by petpeek's
// kind of its bytes.
static CatalogKind contained_kind(const ContainedFile &file, const FileImage &image)
{
    static const CatalogKind by_reading[] = { /* ORDER HELDREADING */
        CATALOG_CODE, CATALOG_SEQ, CATALOG_USR, CATALOG_REL, CATALOG_CODE, CATALOG_PICTURE};
    const HeldKind held = held_kind(reinterpret_cast<const std::uint8_t *>(file.stored_name.data()),
                                    static_cast<unsigned>(file.stored_name.size()), file.type, image);
    if (held.reading != READ_AS_PROGRAM)
        return by_reading[held.reading];
    // A Lynx archive as a program, whose files are recorded below it.
    return has_lynx_signature(image) ? CATALOG_LNX : program_kind(held.kind, image);
}

// The entries of a file's bytes, as entries_of_bytes gives them, within
// no budget of their own.
static std::vector<CatalogEntry> described_entries(const std::string &name, const FileNature &nature,
                                                   const std::string &inner, const std::uint8_t *bytes,
                                                   std::size_t size, std::vector<std::string> *refused)
{
    const FileImage image{bytes, static_cast<std::int32_t>(size)};
    ContainedImage contained;
    const bool holds_files = contained_files(image, nature, contained);
    // Detection's name, as entries_of_bytes reads it: a picture is one by
    // its bytes, but a Koala of another address by its name too.
    const std::string detected = name.size() > name_window ? name.substr(name.size() - name_window) : name;
    CatalogKind kind = nature_kind(nature, image);
    if (C64Picture picture; kind == CATALOG_CODE && read_c64_picture(detected.c_str(), image, picture))
        kind = CATALOG_PICTURE;
    std::vector<CatalogEntry> entries;
    CatalogEntry entry = blank_entry(inner, kind, bytes, size);
    const std::string stored = last_component(name);
    entry.name = stored;
    entry.name_shown = shown_outside_name(stored);
    entry.name_ascii = ascii_outside_name(stored);
    describe(entry, image, detected);
    // The disks that petpeek does not list have their header's fields from
    // the disk reader.
    if (holds_files && kind == CATALOG_CRT) {
        entry.disk_name = stored_shown(contained.name, DISPLAY_UTF8);
        entry.disk_ascii = stored_shown(contained.name, DISPLAY_ASCII);
        entry.geos_class = contained.cartridge_type;
    } else if (holds_files && kind != CATALOG_D64 && kind != CATALOG_T64) {
        entry.disk_name = petscii_shown(contained.name);
        entry.disk_ascii = petscii_ascii(contained.name);
        entry.disk_id = petscii_ascii(contained.id);
    }
    entries.push_back(entry);
    if (!holds_files)
        return entries;
    // Each file as "IMAGE::NAME" below the image's own place, as a member
    // is below its archive's.
    const std::string below = inner.empty() ? std::string() : inner + "::";
    for (const ContainedFile &file : contained.files) {
        const FileImage held_image{file.bytes.data(), static_cast<std::int32_t>(file.bytes.size())};
        CatalogEntry held = blank_entry(below + file.place, contained_kind(file, held_image), file.bytes.data(),
                                        file.bytes.size());
        describe(held, held_image, held_name(file));
        held.name = file.stored_name;
        held.name_shown = petscii_shown(file.stored_name);
        held.name_ascii = petscii_ascii(file.stored_name);
        held.name_typed = petscii_typed(file.stored_name, held.name_shown);
        held.file_type = file.file_type;
        held.blocks = file.blocks;
        held.disk_name = entry.disk_name;
        held.disk_ascii = entry.disk_ascii;
        held.disk_id = entry.disk_id;
        if (!file.geos_author.empty())
            held.author = stored_shown(file.geos_author, DISPLAY_UTF8);
        // A GEOS file's texts; a picture's stay describe's.
        if (held.kind != CATALOG_PICTURE) {
            held.geos_class = stored_shown(file.geos_class, DISPLAY_UTF8);
            held.geos_description = stored_shown(file.geos_description, DISPLAY_UTF8);
        }
        // A file whose chain the reader refused is recorded with what was
        // read before the fault: its name, type and blocks are the
        // directory's, and a search for it finds it on its disk. Its size
        // and digests are of those bytes, and the update's summary names
        // it with the refusal, so that no one takes it for the whole file.
        if (!file.fault.empty() && refused)
            refused->push_back(held.inner + ": " + file.fault);
        entries.push_back(std::move(held));
    }
    return entries;
}

std::vector<CatalogEntry> entries_of_bytes(const std::string &name, const std::string &inner,
                                           const std::uint8_t *bytes, std::size_t size,
                                           std::vector<std::string> *refused)
{
    // Detection reads a name's tail within its first 255 bytes, as
    // petpeek-show passes a member's name on.
    const std::string detected = name.size() > name_window ? name.substr(name.size() - name_window) : name;
    // What the file is, decided once, for its records or, past the
    // budget, its kind alone.
    const FileImage image{bytes, static_cast<std::int32_t>(size)};
    const FileNature nature = recognise_file(detected.c_str(), image);
    const char *why = nullptr;
    try {
        std::vector<std::string> found;
        std::vector<CatalogEntry> entries;
        {
            const AllocationBudget budget(describe_budget(size));
            entries = described_entries(name, nature, inner, bytes, size, refused ? &found : nullptr);
        }
        if (refused)
            refused->insert(refused->end(), found.begin(), found.end());
        return entries;
    } catch (const BudgetExceeded &) {
        why = not_whole_budget_text;
    } catch (const std::length_error &) {
        // A size past what a vector can hold: more than any budget.
        why = not_whole_budget_text;
    } catch (const std::bad_alloc &) {
        why = not_whole_memory_text;
    }
    // What needs no reader: the file itself, by its name and its bytes,
    // of the kind that its name and size (or its signature) give.
    CatalogEntry entry = blank_entry(inner, nature_kind(nature, image), bytes, size);
    const std::string stored = last_component(name);
    entry.name = stored;
    entry.name_shown = shown_outside_name(stored);
    entry.name_ascii = ascii_outside_name(stored);
    if (refused)
        refused->push_back(inner.empty() ? std::string(why) : inner + ": " + why);
    return {entry};
}

// A claimed member of an archive, as walk_archive hands it on: its
// entries, or why it has none.
static bool scan_member(void *context, std::size_t, ArchiveMember &member)
{
    ScannedFile &scanned = *static_cast<ScannedFile *>(context);
    if (member.refusal != REFUSE_NONE) {
        scanned.refused.push_back(member.name + ": " + refusal_text(member.refusal));
    } else if (!member.bytes.empty()) {
        for (CatalogEntry &entry : entries_of_bytes(member.name, member.name, member.bytes.data(),
                                                    member.bytes.size(), &scanned.refused))
            scanned.entries.push_back(std::move(entry));
    }
    return true;
}

static ScannedFile scan_open_file(const std::string &path, NameClaim claim, int descriptor, std::int64_t size)
{
    ScannedFile scanned{true, {}, {}};
    const std::string name = last_component(path);
    const ArchiveSource source{descriptor, nullptr, 0};
    if (claim == CLAIM_GZIP) {
        const std::string inner = name.substr(0, name.size() - 3);
        const ArchiveMember member = read_gzip(inner.c_str(), source);
        if (member.refusal != REFUSE_NONE)
            scanned.refused.push_back(refusal_text(member.refusal));
        else if (member.bytes.empty())
            scanned.refused.push_back(inner + ": empty");
        else
            scanned.entries = entries_of_bytes(inner, inner, member.bytes.data(), member.bytes.size(), &scanned.refused);
        return scanned;
    }
    if (claim == CLAIM_ZIP || claim == CLAIM_7Z || claim == CLAIM_TAR) {
        const ArchiveContents contents = read_archive(claim, source);
        if (contents.refusal != REFUSE_NONE) {
            scanned.refused.push_back(refusal_text(contents.refusal));
            return scanned;
        }
        // One member's bytes in memory at a time.
        walk_archive(claim, source, contents, scan_member, &scanned);
        return scanned;
    }
    std::vector<std::uint8_t> bytes;
    if (!read_limited(descriptor, size, archive_limits.member_bytes, bytes))
        return ScannedFile{false, {}, {}};
    if (static_cast<std::int64_t>(bytes.size()) > archive_limits.member_bytes)
        scanned.refused.push_back(refusal_text(REFUSE_FILE_TOO_BIG));
    else if (!bytes.empty())
        scanned.entries = entries_of_bytes(name, "", bytes.data(), bytes.size(), &scanned.refused);
    return scanned;
}

ScannedFile scan_file(const std::string &path, NameClaim claim)
{
    // Without waiting, so that a FIFO under a C64 name never blocks, and
    // without following a link that took the place of the file.
    const int descriptor = open_path(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    // Named with the system's reason.
    if (descriptor < 0)
        return ScannedFile{false, {}, {std::strerror(errno)}};
    struct stat status;
    ScannedFile scanned{false, {}, {}};
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
        scanned = scan_open_file(path, claim, descriptor, static_cast<std::int64_t>(status.st_size));
    close(descriptor);
    return scanned;
}
