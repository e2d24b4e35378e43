// petpeek-show's whole report of a disk or a tape, and each file's part of
// it, on what image_contents read: one module answers what an image holds.
#include "show/show_image.h"

#include <string>
#include <vector>

#include "disk/geos_file.h"
#include "show/show_geos.h"
#include "show/show_held_file.h"

static void add_held_name(ReportLine &line, const ImageContents &contents, const HeldFile &file)
{
    if (const HeldFile *part = partition_of(contents, file)) {
        add_petscii_text(line, part->name, part->name_length, false);
        add_text(line, "/");
    }
    add_petscii_text(line, file.name, file.name_length, false);
}

void write_held_name(const ReportOutput &out, const ImageContents &contents, const HeldFile &file)
{
    ReportLine line(out);
    add_held_name(line, contents, file);
    write_line(line);
}

// The entry whose report stands for a file's: an earlier one whose chain
// starts on the same sector, which a whole report showed already. -1
// when it has its own.
static int same_chain_as(const ImageContents &contents, const HeldFile &file)
{
    if (!contents.is_disk)
        return -1;
    const DiskEntry &entry = contents.disk.entries[file.entry];
    const bool from_start = entry.shares_chain_with >= 0 && entry.shared_track == entry.track &&
                            entry.shared_sector == entry.sector;
    return from_start ? entry.shares_chain_with : -1;
}

int show_held_section(const ReportOutput &out, const ImageContents &contents, const HeldFile &file,
                      bool blank_line, std::int64_t *bytes_left)
{
    // The heading as one line: an image may hold 65,535 files.
    ReportLine line(out);
    if (blank_line)
        add_text(line, "\n");
    add_held_name(line, contents, file);
    add_text(line, ":\n");
    write_line(line);
    if ((bytes_left && *bytes_left <= 0) || file.state == HELD_OVER_BUDGET) {
        ReportLine over(out);
        add_text(over, over_budget_text);
        add_text(over, "\n");
        write_line(over);
        return 1;
    }
    if (file.geos) {
        const GeosFile geos = read_geos_file(contents.disk, file.entry);
        if (bytes_left)
            *bytes_left -= static_cast<std::int64_t>(geos_byte_count(geos));
        return show_geos_file(out, geos);
    }
    const FileBytes read = held_file_bytes(contents, file);
    if (bytes_left)
        *bytes_left -= static_cast<std::int64_t>(read.bytes.size());
    write_held_notes(out, contents, file);
    const std::string reach = !contents.reach_place.empty() ? contents.reach_place
                              : contents.reach_image.empty()
                                  ? ""
                                  : "--entry " + std::to_string(&file - contents.files.data() + 1) + " " +
                                        contents.reach_image;
    const int shown = show_held_file(out, file, read.bytes.data(), read.bytes.size(),
                                     contents.nature.holds_files && contents.nature.container == CONTAINER_LYNX, reach);
    if (read.stop.fault != CHAIN_WHOLE) {
        write_format(out, "%s\n", chain_fault_text(read.stop).c_str());
        return 1;
    }
    // The container's line of it is among the notes above the report.
    if (!file.fault.empty())
        return 1;
    if (contents.is_disk) {
        const DiskEntry &entry = contents.disk.entries[file.entry];
        if (same_chain_as(contents, file) >= 0)
            write_format(out, "it shares its chain with entry %d\n", entry.shares_chain_with + 1);
        else if (entry.shares_chain_with >= 0)
            write_format(out, "its chain joins entry %d's at track %u sector %u\n", entry.shares_chain_with + 1,
                         entry.shared_track, entry.shared_sector);
    }
    // A Lynx archive that the file is, not read whole.
    return shown;
}

// A file whose chain is one that an earlier entry's report showed gets
// one line instead of the same report again.
int show_image_report(const ReportOutput &out, const ImageContents &contents)
{
    write_contents_directory(out, contents);
    int status = contents.not_read_whole ? 1 : 0;
    std::int64_t left = files_byte_budget(contents.image.size);
    for (const HeldFile &file : contents.files) {
        if (!in_whole_report(file))
            continue;
        const int same = same_chain_as(contents, file);
        if (same >= 0 && !is_del(contents.disk.entries[static_cast<std::size_t>(same)])) {
            write_text(out, "\n");
            write_held_name(out, contents, file);
            write_format(out, ":\nit shares its chain with entry %d, shown above\n", same + 1);
            continue;
        }
        if (show_held_section(out, contents, file, true, &left) != 0)
            status = 1;
    }
    flush_step(out);
    return status;
}
