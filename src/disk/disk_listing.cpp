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
