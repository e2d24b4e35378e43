// Runs a disk's or a tape's command line on what image_contents read: the
// files it picks by name or entry, their reports or one file's bytes.
#include "show/show_disk_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "contents/image_contents.h"
#include "disk/geos_file.h"
#include "formats/lynx.h"
#include "notes/outside_text.h"
#include "show/show_image.h"
#include "show/show_picture.h"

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

// Whether a typed NAME picks the file: the whole of it against the name,
// or for a file in a partition PART/NAME against both. On a disk with
// partitions a NAME with a slash is always PART/NAME, so that "p*/x"
// finds X in PART and not PART itself.
static bool name_picks(const std::string &typed, const ImageContents &contents, const HeldFile &file,
                       bool partitions)
{
    const std::size_t slash = typed.find('/');
    const HeldFile *part = partition_of(contents, file);
    if (!part)
        return !(partitions && slash != std::string::npos) &&
               load_name_matches(typed.data(), typed.size(), file.name, file.name_length);
    if (slash == std::string::npos)
        return false;
    return load_name_matches(typed.data(), slash, part->name, part->name_length) &&
           load_name_matches(typed.data() + slash + 1, typed.size() - slash - 1, file.name, file.name_length);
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

// Whether the file that --bytes or --png picked holds bytes to write; if
// not, its line is said (nothing picked was said already).
static bool picked_file_has_bytes(const ReportOutput &out, const DiskCommand &command,
                                  const std::vector<const HeldFile *> &picked)
{
    if (picked.empty())
        return false;
    const HeldFile &file = *picked.front();
    if (!has_bytes(file)) {
        say(out, command, "that entry holds no data");
        return false;
    }
    if (file.state == HELD_OVER_BUDGET) {
        say(out, command, over_budget_text);
        return false;
    }
    return true;
}

// What --bytes writes for a GEOS file, its Convert form, or with --record
// one record's bytes; the status to end with.
static int write_geos_bytes(const ReportOutput &out, const DiskCommand &command, const ImageContents &contents,
                            const HeldFile &file, int status)
{
    const GeosFile geos = read_geos_file(contents.disk, file.entry);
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
    if (!(command.bytes || command.png) || !isatty(1))
        return false;
    std::fputs(command.png ? png_terminal_text : "petpeek-show: --bytes writes a file's bytes: send them to a file or a pipe\n",
               stderr);
    return true;
}

int run_disk_command(const ReportOutput &out, const DiskCommand &command, const std::vector<std::uint8_t> &bytes)
{
    ImageContents contents;
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX) ||
        !open_contents(command.image.c_str(), FileImage{bytes.data(), static_cast<std::int32_t>(bytes.size())},
                       contents)) {
        say(out, command, "not a disk or tape image that petpeek-show reads");
        return 1;
    }
    if (command.place.empty())
        contents.reach_image = outside_text(shell_word(command.image, out.form), out.form);
    else
        contents.reach_place = outside_text(shell_word(command.place, out.form), out.form);
    std::vector<const HeldFile *> picked;
    int status = 0;
    if (command.entry_text) {
        if (command.entry == 0 || command.entry > contents.files.size()) {
            say(out, command,
                std::string("it has no entry ") + command.entry_text +
                    (command.entry == 0 ? ": entries count from 1" : ""));
            return 1;
        }
        picked.push_back(&contents.files[command.entry - 1]);
    }
    bool partitions = false;
    for (const HeldFile &file : contents.files)
        partitions = partitions || file.partition >= 0;
    for (const std::string &typed : command.names) {
        std::size_t found = 0;
        for (const HeldFile &file : contents.files) {
            if (!name_picks(typed, contents, file, partitions))
                continue;
            picked.push_back(&file);
            ++found;
            // LOAD takes the first match; so do --bytes and --png.
            if (command.bytes || command.png)
                break;
        }
        if (found == 0) {
            say(out, command, "no file matches " + outside_text(typed, out.form));
            status = 1;
        }
    }
    if (command.names.empty() && !command.entry)
        return show_image_report(out, contents);
    if (command.png) {
        if (!picked_file_has_bytes(out, command, picked))
            return 1;
        const HeldFile &file = *picked.front();
        const FileBytes read = file.geos ? FileBytes{} : held_file_bytes(contents, file);
        const FileImage image{read.bytes.data(), static_cast<std::int32_t>(read.bytes.size())};
        if (const char *why = write_picture_png(out, held_detection_name(file.name, file.name_length).c_str(), image)) {
            say(out, command, why);
            return 1;
        }
        return status;
    }
    if (command.bytes) {
        if (!picked_file_has_bytes(out, command, picked))
            return 1;
        const HeldFile &file = *picked.front();
        if (file.geos || command.record_text)
            return write_geos_bytes(out, command, contents, file, status);
        const FileBytes read = held_file_bytes(contents, file);
        write_bytes(out, read.bytes);
        const std::string fault = held_fault_text(file, read);
        if (!fault.empty()) {
            say(out, command, fault);
            return 1;
        }
        return status;
    }
    // A blank line between reports, none above the first.
    bool first = true;
    for (const HeldFile *file : picked) {
        if (!has_bytes(*file)) {
            say(out, command, "that entry holds no data");
            status = 1;
            continue;
        }
        if (show_held_section(out, contents, *file, !first, nullptr) != 0)
            status = 1;
        first = false;
    }
    flush_output(out);
    return status;
}
