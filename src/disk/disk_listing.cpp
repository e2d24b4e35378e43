// Lists a disk's directory as the D64 lister does, so that every drive's
// disks read alike: must match the columns of viewers/d64_lister.cpp.
#include "disk/disk_listing.h"


void write_disk_directory(const ReportOutput &out, const DiskDirectory &disk, int partition)
{
    if (disk.image.size == 0)
        return;
    const DirectoryHeader header = directory_header(disk, partition);
    write_text(out, "0 \"");
    write_petscii_text(out, header.name, 16, true);
    write_text(out, "\"");
    write_petscii_text(out, header.id, 6, true);
    write_text(out, "\n");
    for (const DiskEntry &entry : disk.entries) {
        if (entry.partition != partition)
            continue;
        // As LIST shows it: a blank after the count, even of five digits.
        write_format(out, "%-4u \"", entry.blocks);
        write_petscii_text(out, entry.name, entry.name_length, false);
        write_format(out, "\" %*s%s\n", static_cast<int>(16 - entry.name_length), "", entry_type_name(disk, entry));
    }
    write_format(out, "%d BLOCKS FREE.\n", header.blocks_free);
}

void write_disk_directories(const ReportOutput &out, const DiskDirectory &disk)
{
    write_disk_directory(out, disk, -1);
    for (std::size_t i = 0; i < disk.entries.size(); ++i) {
        const DiskEntry &entry = disk.entries[i];
        if (!is_subdirectory(disk, entry))
            continue;
        write_text(out, "\n");
        write_petscii_text(out, entry.name, entry.name_length, false);
        write_text(out, "/:\n");
        // A directory chain that another listing read is that listing's.
        if (entry.directory_listed_by == -1) {
            write_text(out, "its directory is the disk's, listed above\n");
        } else if (entry.directory_listed_by >= 0) {
            const DiskEntry &other = disk.entries[static_cast<std::size_t>(entry.directory_listed_by)];
            write_text(out, "its directory is that of ");
            write_petscii_text(out, other.name, other.name_length, false);
            write_text(out, "/, listed above\n");
        } else {
            write_disk_directory(out, disk, static_cast<int>(i));
        }
    }
}
