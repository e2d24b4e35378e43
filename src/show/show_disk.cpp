// petpeek-show on a disk or tape image: the directory, and the files on it
// shown each with its own report, as an archive's members are.
#include "show/show_disk.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cbm/petscii.h"
#include "cli/detect_file_kind.h"
#include "cli/dispatch.h"
#include "disk/disk_image.h"
#include "disk/disk_listing.h"
#include "disk/geos_file.h"
#include "formats/lynx.h"
#include "notes/outside_text.h"
#include "show/show_geos.h"
#include "viewers/basic_lister.h"
#include "viewers/lynx_lister.h"

// One file of a disk or tape, as the run shows or writes it.
struct ImageFile {
    std::string shown_prefix; // "PART/" for a file in a D81 partition
    const std::uint8_t *name;
    unsigned name_length;
    const std::uint8_t *prefix_name; // the partition's name, or nullptr
    unsigned prefix_length;
    std::uint8_t type;
    unsigned record_length;
    bool has_data;
    std::size_t index; // into the disk's entries or the tape's files
    bool geos = false; // a GEOS file, shown by its info block
};

// A disk or a tape and its files, in the order the directory lists them.
struct OpenImage {
    const char *name;
    FileImage image;
    bool is_tape;
    bool is_lynx;
    DiskDirectory disk;
    std::vector<TapeFile> tape;
    LynxArchive lynx;
    std::vector<ImageFile> files;
};

// Whether the image is a disk, whose entries have chains and DEL files.
static bool is_disk(const OpenImage &open)
{
    return !open.is_tape && !open.is_lynx;
}

// Which images hold files, and which of their entries are files: must
// match contained_files in catalog/catalog_entry.cpp.
static bool open_image(const char *name, const std::uint8_t *bytes, std::size_t size, OpenImage &open)
{
    if (size > static_cast<std::size_t>(INT32_MAX))
        return false;
    open.name = name;
    open.image = FileImage{bytes, static_cast<std::int32_t>(size)};
    DiskFormat format{};
    open.is_tape = false;
    open.is_lynx = false;
    if (detect_file_kind(name, open.image) == KIND_T64) {
        open.is_tape = true;
        open.tape = read_tape(open.image);
        open.files.reserve(open.tape.size());
        for (std::size_t i = 0; i < open.tape.size(); ++i) {
            const TapeFile &file = open.tape[i];
            open.files.push_back({"", file.name, file.name_length, nullptr, 0, file.file_type, 0,
                                  file.holding != TAPE_OUTSIDE, i});
        }
        return true;
    }
    // A Lynx archive by its bytes, under any name, as a PRG on a disk or
    // a tape is, or an archive's member.
    if (!recognise_disk(name, open.image.size, format) && has_lynx_signature(open.image)) {
        open.is_lynx = true;
        open.lynx = parse_lynx(open.image);
        open.files.reserve(open.lynx.entries.size());
        for (std::size_t i = 0; i < open.lynx.entries.size(); ++i) {
            const LynxEntry &entry = open.lynx.entries[i];
            open.files.push_back({"", entry.name, entry.name_length, nullptr, 0, entry.type, entry.record_length,
                                  entry.size > 0, i});
        }
        return true;
    }
    if (!recognise_disk(name, open.image.size, format))
        return false;
    open.disk = read_directory(format, open.image);
    for (std::size_t i = 0; i < open.disk.entries.size(); ++i) {
        const DiskEntry &entry = open.disk.entries[i];
        ImageFile file{"", entry.name, entry.name_length, nullptr, 0, entry.type, entry.record_length,
                       has_data(entry), i};
        file.geos = is_geos_file(open.disk, i);
        if (entry.partition >= 0) {
            const DiskEntry &part = open.disk.entries[static_cast<std::size_t>(entry.partition)];
            file.prefix_name = part.name;
            file.prefix_length = part.name_length;
        }
        open.files.push_back(file);
    }
    return true;
}

static void write_file_name(const ReportOutput &out, const ImageFile &file)
{
    if (file.prefix_name) {
        write_petscii_text(out, file.prefix_name, file.prefix_length, false);
        write_text(out, "/");
    }
    write_petscii_text(out, file.name, file.name_length, false);
}

// A file's bytes, and why they stop short if they do.
static std::vector<std::uint8_t> file_bytes(const OpenImage &open, const ImageFile &file, ChainStop &stop)
{
    stop = ChainStop{CHAIN_WHOLE, 0, 0, 0};
    if (open.is_tape)
        return open.tape[file.index].bytes;
    if (open.is_lynx) {
        const LynxEntry &entry = open.lynx.entries[file.index];
        const std::uint8_t *start = open.image.bytes + entry.offset;
        return std::vector<std::uint8_t>(start, start + entry.size);
    }
    FileBytes read = read_file(open.disk, file.index);
    stop = read.stop;
    return read.bytes;
}

// The text of PETSCII bytes as petpeek-show writes program text: glyphs
// and control names on a screen, petpeek's printable text elsewhere.
static void write_petscii_line(const ReportOutput &out, const std::uint8_t *bytes, std::size_t count)
{
    const bool on_screen = draws_petscii(out.form);
    std::string line;
    for (std::size_t i = 0; i < count; ++i) {
        if (on_screen) {
            char shown[listing_char_room];
            line.append(shown, listing_char(bytes[i], out.set, shown));
        } else {
            line += printable_char(bytes[i]);
        }
    }
    line += '\n';
    write_screen_text(out, line.data(), line.size());
}

static const std::uint8_t carriage_return = 0x0D;

// How many Lynx archives the file now shown lies in.
static thread_local int lynx_depth = 0;

// petpeek's report of bytes under a name: the one place where this file
// hands a file or a directory to petpeek's viewers, in the view that
// petpeek-show gives everywhere else.
static void show_as_petpeek(const ReportOutput &out, const char *name, const FileImage &image)
{
    show_file(out, RUN_AUTO, name, image, static_cast<std::int32_t>(image_le16(image, 0)), VIEW_C64);
}

// The dialect that --basic chose, or BASIC_DIALECT_COUNT for the one that
// the load address says.
static BasicDialect chosen_dialect = BASIC_DIALECT_COUNT;

void choose_basic_dialect(BasicDialect dialect)
{
    chosen_dialect = dialect;
}

bool shown_as_basic(const char *name, const FileImage &image, BasicDialect &dialect)
{
    const FileKind kind = detect_file_kind(name, image);
    if ((kind != KIND_BASIC && kind != KIND_MACHINE_CODE) || !basic_dialect_by_address(image, dialect))
        return false;
    if (chosen_dialect != BASIC_DIALECT_COUNT)
        dialect = chosen_dialect;
    return true;
}

void show_c64_file(const ReportOutput &out, const char *name, const FileImage &image)
{
    BasicDialect dialect;
    if (shown_as_basic(name, image, dialect))
        list_basic_dialect(out, image, dialect);
    else
        show_as_petpeek(out, name, image);
}

void show_disk_file(const ReportOutput &out, const char *name, std::uint8_t type, unsigned record_length,
                    const std::uint8_t *bytes, std::size_t size)
{
    flush_step(out);
    const unsigned kind = type & 0x07;
    if (size == 0) {
        write_text(out, "(no data)\n");
        return;
    }
    if (kind == 1 || kind == 3) {
        // SEQ and USR: a carriage return ends each line.
        std::size_t start = 0;
        for (std::size_t i = 0; i < size; ++i) {
            if (bytes[i] == carriage_return) {
                write_petscii_line(out, bytes + start, i - start);
                start = i + 1;
            }
        }
        if (start < size)
            write_petscii_line(out, bytes + start, size - start);
        flush_step(out);
        return;
    }
    if (kind == 4) {
        // REL: a record a line, its text up to its carriage return, or
        // without the zero bytes that fill it.
        const std::size_t length = record_length ? record_length : 254;
        for (std::size_t start = 0; start < size; start += length) {
            std::size_t end = start + length < size ? start + length : size;
            const std::uint8_t *stop = static_cast<const std::uint8_t *>(
                std::memchr(bytes + start, carriage_return, end - start));
            if (stop)
                end = static_cast<std::size_t>(stop - bytes);
            else
                while (end > start && bytes[end - 1] == 0)
                    --end;
            write_petscii_line(out, bytes + start, end - start);
        }
        flush_step(out);
        return;
    }
    // A PRG that loads where a BASIC program starts is listed in its
    // dialect; anything else gets petpeek's detection, which wants a name
    // of three characters. A Lynx archive shows its own files, but not
    // one inside a Lynx's, so that no nesting reads the bytes again and
    // again. Must match held_kind in catalog/catalog_entry.cpp.
    std::string detected = name;
    if (detected.size() < 3)
        detected += ".prg";
    const FileImage image{bytes, static_cast<std::int32_t>(size)};
    if (lynx_depth == 0 && has_lynx_signature(image)) {
        int status;
        show_disk_image(out, detected.c_str(), bytes, size, status);
    } else {
        show_c64_file(out, detected.c_str(), image);
    }
    flush_step(out);
}

// The C64 name as petpeek's text, for detection by its tail.
static std::string text_name(const ImageFile &file)
{
    std::string text;
    for (unsigned i = 0; i < file.name_length; ++i)
        text += petscii_text_char(file.name[i], true);
    return text;
}

// The line of a file whose report another entry's stands for: one that
// starts on the same sector as an earlier entry's chain, which a whole
// report showed already. -1 when it has its own.
static int same_chain_as(const OpenImage &open, const ImageFile &file)
{
    if (!is_disk(open))
        return -1;
    const DiskEntry &entry = open.disk.entries[file.index];
    const bool from_start = entry.shares_chain_with >= 0 && entry.shared_track == entry.track &&
                            entry.shared_sector == entry.sector;
    return from_start ? entry.shares_chain_with : -1;
}

// The name line, then the report, then what stopped it, if anything. With
// file_bytes_left, a whole report's budget of bytes for all its files.
// Counts a Lynx archive's file as one inside it while it is shown.
class InsideLynx {
public:
    explicit InsideLynx(bool lynx) : lynx_(lynx) { lynx_depth += lynx_; }
    ~InsideLynx() { lynx_depth -= lynx_; }
    InsideLynx(const InsideLynx &) = delete;
    InsideLynx &operator=(const InsideLynx &) = delete;

private:
    int lynx_;
};

static int show_one(const ReportOutput &out, const OpenImage &open, const ImageFile &file, bool blank_line,
                    std::int64_t *file_bytes_left)
{
    const InsideLynx inside(open.is_lynx);
    if (blank_line)
        write_text(out, "\n");
    write_file_name(out, file);
    write_text(out, ":\n");
    const bool over_budget = (file_bytes_left && *file_bytes_left <= 0) ||
                             (open.is_tape && open.tape[file.index].holding == TAPE_OVER_BUDGET);
    if (over_budget) {
        write_format(out, "%s\n", over_budget_text);
        return 1;
    }
    if (file.geos) {
        const GeosFile geos = read_geos_file(open.disk, file.index);
        if (file_bytes_left)
            *file_bytes_left -= static_cast<std::int64_t>(geos_byte_count(geos));
        return show_geos_file(out, geos);
    }
    ChainStop stop;
    const std::vector<std::uint8_t> bytes = file_bytes(open, file, stop);
    if (file_bytes_left)
        *file_bytes_left -= static_cast<std::int64_t>(bytes.size());
    if (open.is_tape && open.tape[file.index].end_disagrees) {
        const TapeFile &tape = open.tape[file.index];
        write_format(out, "its end address $%04x does not fit the tape: %zu bytes read, up to %s\n", tape.end_address,
                    tape.bytes.size() - 2, tape.to_tape_end ? "the tape's end" : "the next entry's data");
    }
    if (open.is_lynx) {
        const std::string note = lynx_data_note(open.lynx.entries[file.index]);
        if (!note.empty())
            write_format(out, "%s\n", note.c_str());
    }
    const std::string detected = text_name(file);
    show_disk_file(out, detected.c_str(), file.type, file.record_length, bytes.data(), bytes.size());
    if (stop.fault != CHAIN_WHOLE) {
        write_format(out, "%s\n", chain_fault_text(stop).c_str());
        return 1;
    }
    // A file that the archive cuts short is one not read to its end; one
    // without a last block's count that fits is read as its data holds.
    if (open.is_lynx)
        return open.lynx.entries[file.index].note == LYNX_DATA_CUT ? 1 : 0;
    if (is_disk(open)) {
        const DiskEntry &entry = open.disk.entries[file.index];
        if (same_chain_as(open, file) >= 0)
            write_format(out, "it shares its chain with entry %d\n", entry.shares_chain_with + 1);
        else if (entry.shares_chain_with >= 0)
            write_format(out, "its chain joins entry %d's at track %u sector %u\n", entry.shares_chain_with + 1,
                        entry.shared_track, entry.shared_sector);
    }
    return 0;
}

static void show_directory(const ReportOutput &out, const OpenImage &open)
{
    if (open.is_lynx) {
        list_lynx_directory(out, open.lynx, open.image.size);
        flush_step(out);
        return;
    }
    // A 1541 disk of 35 or 40 tracks and a tape: the listers' own reports.
    if (open.is_tape || detect_file_kind(open.name, open.image) == KIND_D64) {
        show_as_petpeek(out, open.name, open.image);
        flush_step(out);
        return;
    }
    write_disk_directory(out, open.disk, -1);
    for (std::size_t i = 0; i < open.disk.entries.size(); ++i) {
        const DiskEntry &entry = open.disk.entries[i];
        if (!is_subdirectory(open.disk, entry))
            continue;
        write_text(out, "\n");
        write_petscii_text(out, entry.name, entry.name_length, false);
        write_text(out, "/:\n");
        // A directory chain that another listing read is that listing's.
        if (entry.directory_listed_by == -1) {
            write_text(out, "its directory is the disk's, listed above\n");
        } else if (entry.directory_listed_by >= 0) {
            const DiskEntry &other = open.disk.entries[static_cast<std::size_t>(entry.directory_listed_by)];
            write_text(out, "its directory is that of ");
            write_petscii_text(out, other.name, other.name_length, false);
            write_text(out, "/, listed above\n");
        } else {
            write_disk_directory(out, open.disk, static_cast<int>(i));
        }
    }
    flush_step(out);
}

// The directory, then each file with data but a DEL's, within the budget
// of bytes for all of them. A file whose chain is one that an earlier
// entry's report showed gets one line instead of the same report again.
static int show_all(const ReportOutput &out, const OpenImage &open)
{
    show_directory(out, open);
    int status = open.is_lynx && open.lynx.fault != LYNX_DIRECTORY_WHOLE ? 1 : 0;
    std::int64_t left = files_byte_budget(open.image.size);
    for (const ImageFile &file : open.files) {
        if (!file.has_data || (is_disk(open) && is_del(open.disk.entries[file.index])))
            continue;
        const int same = same_chain_as(open, file);
        if (same >= 0 && !is_del(open.disk.entries[static_cast<std::size_t>(same)])) {
            write_text(out, "\n");
            write_file_name(out, file);
            write_format(out, ":\nit shares its chain with entry %d, shown above\n", same + 1);
            continue;
        }
        if (show_one(out, open, file, true, &left) != 0)
            status = 1;
    }
    flush_step(out);
    return status;
}

bool show_disk_image(const ReportOutput &out, const char *name, const std::uint8_t *bytes, std::size_t size,
                     int &status)
{
    OpenImage open;
    if (!open_image(name, bytes, size, open))
        return false;
    status = show_all(out, open);
    return true;
}

// The name's bytes as a file name that every system takes: petpeek's text
// of each byte, anything but a letter, a digit, "-" and "_" as "_", and no
// leading dot, so that a download is never hidden or outside its folder.
static void append_safe_name(std::string &out, const std::uint8_t *name, unsigned length)
{
    for (unsigned i = 0; i < length; ++i) {
        const char c = petscii_text_char(name[i], true);
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_';
        out += kept ? c : '_';
    }
}

static std::string save_name(const ImageFile &file)
{
    std::string name;
    if (file.prefix_name) {
        append_safe_name(name, file.prefix_name, file.prefix_length);
        name += '_';
    }
    append_safe_name(name, file.name, file.name_length);
    if (name.empty())
        name = "unnamed";
    // A GEOS file is saved in the Convert form that GEOS tools take.
    if (file.geos)
        return name + ".cvt";
    // A tape's and any other type byte's file loads as a program.
    // By the low bits of the type byte: DEL, SEQ, PRG, USR, REL.
    static const char *const tails[] = {".prg", ".seq", ".prg", ".usr", ".rel"};
    const unsigned kind = file.type & 0x07;
    return name + (kind < 5 ? tails[kind] : ".prg");
}

static std::string shown_name(const ImageFile &file)
{
    std::string shown;
    const auto add = [&shown](const std::uint8_t *bytes, unsigned length) {
        for (unsigned i = 0; i < length; ++i) {
            char out[display_char_room];
            shown.append(out, display_petscii_char(bytes[i], DISPLAY_UTF8, CHARSET_UPPER_GRAPHICS, out));
        }
    };
    if (file.prefix_name) {
        add(file.prefix_name, file.prefix_length);
        shown += '/';
    }
    add(file.name, file.name_length);
    return shown;
}

bool list_image_files(const char *name, const std::uint8_t *bytes, std::size_t size,
                      std::vector<ListedFile> &files)
{
    OpenImage open;
    if (!open_image(name, bytes, size, open))
        return false;
    for (const ImageFile &file : open.files)
        files.push_back({shown_name(file), save_name(file), file.has_data});
    return true;
}

bool image_file_bytes(const char *name, const std::uint8_t *bytes, std::size_t size, std::size_t index,
                      std::vector<std::uint8_t> &out)
{
    OpenImage open;
    if (!open_image(name, bytes, size, open) || index >= open.files.size())
        return false;
    const ImageFile &file = open.files[index];
    ChainStop stop;
    if (file.geos)
        geos_convert_form(read_geos_file(open.disk, file.index), out);
    else
        out = file.has_data ? file_bytes(open, file, stop) : std::vector<std::uint8_t>{};
    return true;
}

// Whether a typed NAME picks the file: the whole of it against the name,
// or for a file in a partition PART/NAME against both. On a disk with
// partitions a NAME with a slash is always PART/NAME, so that "p*/x"
// finds X in PART and not PART itself.
static bool name_picks(const std::string &typed, const ImageFile &file, bool partitions)
{
    const std::size_t slash = typed.find('/');
    if (!file.prefix_name)
        return !(partitions && slash != std::string::npos) &&
               load_name_matches(typed.data(), typed.size(), file.name, file.name_length);
    if (slash == std::string::npos)
        return false;
    return load_name_matches(typed.data(), slash, file.prefix_name, file.prefix_length) &&
           load_name_matches(typed.data() + slash + 1, typed.size() - slash - 1, file.name, file.name_length);
}

bool shows_files(const char *name)
{
    char tail[4];
    file_name_tail(name, tail);
    return is_disk_name(name) || std::strcmp(tail, "t64") == 0;
}

bool is_lynx_file(const char *name)
{
    struct stat status;
    if (stat(name, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    std::FILE *file = std::fopen(name, "rb");
    if (!file)
        return false;
    // The stub is a BASIC program, and no program of a C64 is longer
    // than its memory: the signature's line comes within it.
    std::vector<std::uint8_t> start(65536 + 256);
    const std::size_t got = std::fread(start.data(), 1, start.size(), file);
    std::fclose(file);
    return has_lynx_signature(FileImage{start.data(), static_cast<std::int32_t>(got)});
}

bool opens_as_image(const char *name)
{
    struct stat status;
    if (is_lynx_file(name))
        return true;
    if (!shows_files(name) || stat(name, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    DiskFormat format;
    if (recognise_disk(name, status.st_size, format))
        return true;
    std::FILE *file = std::fopen(name, "rb");
    if (!file)
        return false;
    std::uint8_t start[7];
    const std::size_t got = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    return detect_file_kind(name, FileImage{start, static_cast<std::int32_t>(got)}) == KIND_T64;
}

static void write_bytes(const ReportOutput &out, const std::vector<std::uint8_t> &bytes)
{
    if (!bytes.empty())
        write_text(out, reinterpret_cast<const char *>(bytes.data()), bytes.size());
    flush_output(out);
}

// A one-line message on the image, on standard error: the output has the
// reports, or a file's bytes.
static void say(const ReportOutput &out, const DiskCommand &command, const std::string &text)
{
    flush_output(out);
    std::fprintf(stderr, "%s: %s\n", outside_text(command.image, out.form).c_str(), text.c_str());
    std::fflush(stderr);
}

// What --bytes writes for a GEOS file, its Convert form, or with --record
// one record's bytes; the status to end with.
static int write_geos_bytes(const ReportOutput &out, const DiskCommand &command, const OpenImage &open,
                            const ImageFile &file, int status)
{
    const GeosFile geos = read_geos_file(open.disk, file.index);
    if (!command.record_text) {
        std::vector<std::uint8_t> converted;
        if (!geos_convert_form(geos, converted)) {
            say(out, command, geos_convert_too_long_text);
            return 1;
        }
        write_bytes(out, converted);
        const ChainStop stop = geos_fault(geos);
        if (stop.fault != CHAIN_WHOLE) {
            say(out, command, chain_fault_text(stop));
            return 1;
        }
        return status;
    }
    const std::string entry = std::string("entry ") + command.entry_text;
    const std::string record = std::string("record ") + command.record_text;
    if (!geos.is_geos || !is_vlir(geos)) {
        say(out, command, entry + " is no GEOS VLIR file");
        return 1;
    }
    if (command.record >= geos.records.size()) {
        say(out, command, entry + " has no " + record);
        return 1;
    }
    const GeosRecord &chosen = geos.records[command.record];
    if (!chosen.present) {
        say(out, command, record + " of " + entry + " holds no data");
        return 1;
    }
    write_bytes(out, chosen.bytes);
    if (chosen.stop.fault != CHAIN_WHOLE) {
        say(out, command, chain_fault_text(chosen.stop));
        return 1;
    }
    return status;
}

bool refuses_terminal(const DiskCommand &command)
{
    if (!command.bytes || !isatty(1))
        return false;
    std::fputs("petpeek-show: --bytes writes a file's bytes: send them to a file or a pipe\n", stderr);
    return true;
}

int run_disk_command(const ReportOutput &out, const DiskCommand &command, const std::vector<std::uint8_t> &bytes)
{
    OpenImage open;
    if (!open_image(command.image.c_str(), bytes.data(), bytes.size(), open)) {
        say(out, command, "not a disk or tape image that petpeek-show reads");
        return 1;
    }
    std::vector<const ImageFile *> picked;
    int status = 0;
    if (command.entry_text) {
        if (command.entry == 0 || command.entry > open.files.size()) {
            say(out, command,
                std::string("it has no entry ") + command.entry_text +
                    (command.entry == 0 ? ": entries count from 1" : ""));
            return 1;
        }
        picked.push_back(&open.files[command.entry - 1]);
    }
    bool partitions = false;
    for (const ImageFile &file : open.files)
        partitions = partitions || file.prefix_name;
    for (const std::string &typed : command.names) {
        std::size_t found = 0;
        for (const ImageFile &file : open.files) {
            if (!name_picks(typed, file, partitions))
                continue;
            picked.push_back(&file);
            ++found;
            // LOAD takes the first match; so does --bytes.
            if (command.bytes)
                break;
        }
        if (found == 0) {
            say(out, command, "no file matches " + outside_text(typed, out.form));
            status = 1;
        }
    }
    if (command.names.empty() && !command.entry)
        return show_all(out, open);
    if (command.bytes) {
        if (picked.empty())
            return 1;
        const ImageFile &file = *picked.front();
        if (!file.has_data) {
            say(out, command, "that entry holds no data");
            return 1;
        }
        if (open.is_tape && open.tape[file.index].holding == TAPE_OVER_BUDGET) {
            say(out, command, over_budget_text);
            return 1;
        }
        if (file.geos || command.record_text)
            return write_geos_bytes(out, command, open, file, status);
        ChainStop stop;
        write_bytes(out, file_bytes(open, file, stop));
        if (stop.fault != CHAIN_WHOLE) {
            say(out, command, chain_fault_text(stop));
            return 1;
        }
        return status;
    }
    // A blank line between reports, none above the first.
    bool first = true;
    for (const ImageFile *file : picked) {
        if (!file->has_data) {
            say(out, command, "that entry holds no data");
            status = 1;
            continue;
        }
        if (show_one(out, open, *file, !first, nullptr) != 0)
            status = 1;
        first = false;
    }
    flush_output(out);
    return status;
}
