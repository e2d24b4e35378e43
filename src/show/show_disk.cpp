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
#include "notes/outside_text.h"
#include "show/show_geos.h"
#include "show/show_picture.h"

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
    DiskDirectory disk;
    std::vector<TapeFile> tape;
    std::vector<ImageFile> files;
};

// Which images hold files, and which of their entries are files: must
// match contained_files in catalog/catalog_entry.cpp.
static bool open_image(const char *name, const std::uint8_t *bytes, std::size_t size, OpenImage &open)
{
    if (size > static_cast<std::size_t>(INT32_MAX))
        return false;
    open.name = name;
    open.image = FileImage{bytes, static_cast<std::int32_t>(size)};
    DiskFormat format{};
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
    if (!recognise_disk(name, open.image.size, format))
        return false;
    open.is_tape = false;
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

static void write_file_name(const ImageFile &file)
{
    if (file.prefix_name) {
        write_petscii_text(file.prefix_name, file.prefix_length, false);
        std::fputs("/", stdout);
    }
    write_petscii_text(file.name, file.name_length, false);
}

// A file's bytes, and why they stop short if they do.
static std::vector<std::uint8_t> file_bytes(const OpenImage &open, const ImageFile &file, ChainStop &stop)
{
    stop = ChainStop{CHAIN_WHOLE, 0, 0, 0};
    if (open.is_tape)
        return open.tape[file.index].bytes;
    FileBytes read = read_file(open.disk, file.index);
    stop = read.stop;
    return read.bytes;
}

// The text of PETSCII bytes as petpeek-show writes program text: glyphs
// and control names on a screen, petpeek's printable text elsewhere.
static void write_petscii_line(const std::uint8_t *bytes, std::size_t count)
{
    const bool on_screen = draws_petscii(stored_text_form());
    std::string line;
    for (std::size_t i = 0; i < count; ++i) {
        if (on_screen) {
            char shown[listing_char_room];
            line.append(shown, listing_char(bytes[i], shown));
        } else {
            line += printable_char(bytes[i]);
        }
    }
    line += '\n';
    write_screen_text(line.data(), line.size());
}

static const std::uint8_t carriage_return = 0x0D;

// petpeek's report of bytes under a name: the one place where this file
// hands a file or a directory to petpeek's viewers, in the view that
// petpeek-show gives everywhere else.
static void show_as_petpeek(const char *name, const FileImage &image)
{
    show_file(RUN_AUTO, name, image, static_cast<std::int32_t>(image_le16(image, 0)), VIEW_C64);
}

void show_disk_file(const char *name, std::uint8_t type, unsigned record_length, const std::uint8_t *bytes,
                    std::size_t size, const std::string &reach)
{
    flush_step();
    const unsigned kind = type & 0x07;
    if (size == 0) {
        std::puts("(no data)");
        return;
    }
    if (kind == 1 || kind == 3) {
        // SEQ and USR: a carriage return ends each line.
        std::size_t start = 0;
        for (std::size_t i = 0; i < size; ++i) {
            if (bytes[i] == carriage_return) {
                write_petscii_line(bytes + start, i - start);
                start = i + 1;
            }
        }
        if (start < size)
            write_petscii_line(bytes + start, size - start);
        flush_step();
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
            write_petscii_line(bytes + start, end - start);
        }
        flush_step();
        return;
    }
    // A PRG that loads at $0801 is detected as BASIC; anything else gets
    // petpeek's detection. Detection wants a name of three characters.
    // Must match held_kind in catalog/catalog_entry.cpp.
    std::string detected = name;
    if (detected.size() < 3)
        detected += ".prg";
    const FileImage image{bytes, static_cast<std::int32_t>(size)};
    if (!show_picture_report(detected.c_str(), image, reach))
        show_as_petpeek(detected.c_str(), image);
    flush_step();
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
    if (open.is_tape)
        return -1;
    const DiskEntry &entry = open.disk.entries[file.index];
    const bool from_start = entry.shares_chain_with >= 0 && entry.shared_track == entry.track &&
                            entry.shared_sector == entry.sector;
    return from_start ? entry.shares_chain_with : -1;
}

// The name line, then the report, then what stopped it, if anything. With
// file_bytes_left, a whole report's budget of bytes for all its files.
static int show_one(const OpenImage &open, const ImageFile &file, bool blank_line, std::int64_t *file_bytes_left)
{
    if (blank_line)
        std::putchar('\n');
    write_file_name(file);
    std::fputs(":\n", stdout);
    const bool over_budget = (file_bytes_left && *file_bytes_left <= 0) ||
                             (open.is_tape && open.tape[file.index].holding == TAPE_OVER_BUDGET);
    if (over_budget) {
        std::printf("%s\n", over_budget_text);
        return 1;
    }
    if (file.geos) {
        const GeosFile geos = read_geos_file(open.disk, file.index);
        if (file_bytes_left)
            *file_bytes_left -= static_cast<std::int64_t>(geos_byte_count(geos));
        return show_geos_file(geos);
    }
    ChainStop stop;
    const std::vector<std::uint8_t> bytes = file_bytes(open, file, stop);
    if (file_bytes_left)
        *file_bytes_left -= static_cast<std::int64_t>(bytes.size());
    if (open.is_tape && open.tape[file.index].end_disagrees) {
        const TapeFile &tape = open.tape[file.index];
        std::printf("its end address $%04x does not fit the tape: %zu bytes read, up to %s\n", tape.end_address,
                    tape.bytes.size() - 2, tape.to_tape_end ? "the tape's end" : "the next entry's data");
    }
    const std::string detected = text_name(file);
    // The command that shows this file alone, for a picture's line.
    const std::string reach = "--entry " + std::to_string(&file - open.files.data() + 1) + " " +
                              outside_text(shell_word(open.name, stored_text_form()), stored_text_form());
    show_disk_file(detected.c_str(), file.type, file.record_length, bytes.data(), bytes.size(), reach);
    if (stop.fault != CHAIN_WHOLE) {
        std::printf("%s\n", chain_fault_text(stop).c_str());
        return 1;
    }
    if (!open.is_tape) {
        const DiskEntry &entry = open.disk.entries[file.index];
        if (same_chain_as(open, file) >= 0)
            std::printf("it shares its chain with entry %d\n", entry.shares_chain_with + 1);
        else if (entry.shares_chain_with >= 0)
            std::printf("its chain joins entry %d's at track %u sector %u\n", entry.shares_chain_with + 1,
                        entry.shared_track, entry.shared_sector);
    }
    return 0;
}

static void show_directory(const OpenImage &open)
{
    // A 1541 disk of 35 or 40 tracks and a tape: the listers' own reports.
    if (open.is_tape || detect_file_kind(open.name, open.image) == KIND_D64) {
        show_as_petpeek(open.name, open.image);
        flush_step();
        return;
    }
    write_disk_directory(open.disk, -1);
    for (std::size_t i = 0; i < open.disk.entries.size(); ++i) {
        const DiskEntry &entry = open.disk.entries[i];
        if (!is_subdirectory(open.disk, entry))
            continue;
        std::putchar('\n');
        write_petscii_text(entry.name, entry.name_length, false);
        std::fputs("/:\n", stdout);
        // A directory chain that another listing read is that listing's.
        if (entry.directory_listed_by == -1) {
            std::puts("its directory is the disk's, listed above");
        } else if (entry.directory_listed_by >= 0) {
            const DiskEntry &other = open.disk.entries[static_cast<std::size_t>(entry.directory_listed_by)];
            std::fputs("its directory is that of ", stdout);
            write_petscii_text(other.name, other.name_length, false);
            std::puts("/, listed above");
        } else {
            write_disk_directory(open.disk, static_cast<int>(i));
        }
    }
    flush_step();
}

// The directory, then each file with data but a DEL's, within the budget
// of bytes for all of them. A file whose chain is one that an earlier
// entry's report showed gets one line instead of the same report again.
static int show_all(const OpenImage &open)
{
    show_directory(open);
    int status = 0;
    std::int64_t left = files_byte_budget(open.image.size);
    for (const ImageFile &file : open.files) {
        if (!file.has_data || (!open.is_tape && is_del(open.disk.entries[file.index])))
            continue;
        const int same = same_chain_as(open, file);
        if (same >= 0 && !is_del(open.disk.entries[static_cast<std::size_t>(same)])) {
            std::putchar('\n');
            write_file_name(file);
            std::printf(":\nit shares its chain with entry %d, shown above\n", same + 1);
            continue;
        }
        if (show_one(open, file, true, &left) != 0)
            status = 1;
    }
    flush_step();
    return status;
}

bool show_disk_image(const char *name, const std::uint8_t *bytes, std::size_t size, int &status)
{
    OpenImage open;
    if (!open_image(name, bytes, size, open))
        return false;
    status = show_all(open);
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
            shown.append(out, display_petscii_char(bytes[i], DISPLAY_UTF8, out));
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

bool opens_as_image(const char *name)
{
    struct stat status;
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

static void write_bytes(const std::vector<std::uint8_t> &bytes)
{
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

// A one-line message on the image, on standard error: standard output has
// the reports, or a file's bytes.
static void say(const DiskCommand &command, DisplayForm form, const std::string &text)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", outside_text(command.image, form).c_str(), text.c_str());
    std::fflush(stderr);
}

// What --bytes writes for a GEOS file, its Convert form, or with --record
// one record's bytes; the status to end with.
static int write_geos_bytes(const DiskCommand &command, DisplayForm form, const OpenImage &open,
                            const ImageFile &file, int status)
{
    const GeosFile geos = read_geos_file(open.disk, file.index);
    if (!command.record_text) {
        std::vector<std::uint8_t> out;
        if (!geos_convert_form(geos, out)) {
            say(command, form, geos_convert_too_long_text);
            return 1;
        }
        write_bytes(out);
        const ChainStop stop = geos_fault(geos);
        if (stop.fault != CHAIN_WHOLE) {
            say(command, form, chain_fault_text(stop));
            return 1;
        }
        return status;
    }
    const std::string entry = std::string("entry ") + command.entry_text;
    const std::string record = std::string("record ") + command.record_text;
    if (!geos.is_geos || !is_vlir(geos)) {
        say(command, form, entry + " is no GEOS VLIR file");
        return 1;
    }
    if (command.record >= geos.records.size()) {
        say(command, form, entry + " has no " + record);
        return 1;
    }
    const GeosRecord &chosen = geos.records[command.record];
    if (!chosen.present) {
        say(command, form, record + " of " + entry + " holds no data");
        return 1;
    }
    write_bytes(chosen.bytes);
    if (chosen.stop.fault != CHAIN_WHOLE) {
        say(command, form, chain_fault_text(chosen.stop));
        return 1;
    }
    return status;
}

bool refuses_terminal(const DiskCommand &command)
{
    if (!(command.bytes || command.png) || !isatty(1))
        return false;
    std::fputs(command.png ? png_terminal_text : "petpeek-show: --bytes writes a file's bytes: send them to a file or a pipe\n",
               stderr);
    return true;
}

int run_disk_command(const DiskCommand &command, const std::vector<std::uint8_t> &bytes, DisplayForm form)
{
    OpenImage open;
    if (!open_image(command.image.c_str(), bytes.data(), bytes.size(), open)) {
        say(command, form, "not a disk or tape image that petpeek-show reads");
        return 1;
    }
    std::vector<const ImageFile *> picked;
    int status = 0;
    if (command.entry_text) {
        if (command.entry == 0 || command.entry > open.files.size()) {
            say(command, form,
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
            say(command, form, "no file matches " + outside_text(typed, form));
            status = 1;
        }
    }
    if (command.names.empty() && !command.entry)
        return show_all(open);
    if (command.png) {
        if (picked.empty())
            return 1;
        const ImageFile &file = *picked.front();
        if (!file.has_data) {
            say(command, form, "that entry holds no data");
            return 1;
        }
        if (open.is_tape && open.tape[file.index].holding == TAPE_OVER_BUDGET) {
            say(command, form, over_budget_text);
            return 1;
        }
        ChainStop stop;
        const std::vector<std::uint8_t> bytes = file.geos ? std::vector<std::uint8_t>() : file_bytes(open, file, stop);
        std::string detected = text_name(file);
        if (detected.size() < 3)
            detected += ".prg";
        const FileImage image{bytes.data(), static_cast<std::int32_t>(bytes.size())};
        if (const char *why = write_picture_png(detected.c_str(), image)) {
            say(command, form, why);
            return 1;
        }
        return status;
    }
    if (command.bytes) {
        if (picked.empty())
            return 1;
        const ImageFile &file = *picked.front();
        if (!file.has_data) {
            say(command, form, "that entry holds no data");
            return 1;
        }
        if (open.is_tape && open.tape[file.index].holding == TAPE_OVER_BUDGET) {
            say(command, form, over_budget_text);
            return 1;
        }
        if (file.geos || command.record_text)
            return write_geos_bytes(command, form, open, file, status);
        ChainStop stop;
        write_bytes(file_bytes(open, file, stop));
        if (stop.fault != CHAIN_WHOLE) {
            say(command, form, chain_fault_text(stop));
            return 1;
        }
        return status;
    }
    // A blank line between reports, none above the first.
    bool first = true;
    for (const ImageFile *file : picked) {
        if (!file->has_data) {
            say(command, form, "that entry holds no data");
            status = 1;
            continue;
        }
        if (show_one(open, *file, !first, nullptr) != 0)
            status = 1;
        first = false;
    }
    std::fflush(stdout);
    return status;
}
