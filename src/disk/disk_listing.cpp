// Lists a disk's directory as the D64 lister does, so that every drive's
// disks read alike: must match the columns of viewers/d64_lister.cpp.
#include "disk/disk_listing.h"

#include <cstdio>

#include "cbm/display_form.h"

void write_disk_directory(const DiskDirectory &disk, int partition)
{
    if (disk.image.size == 0)
        return;
    const DirectoryHeader header = directory_header(disk, partition);
    std::fputs("0 \"", stdout);
    write_petscii_text(header.name, 16, true);
    std::fputs("\"", stdout);
    write_petscii_text(header.id, 6, true);
    std::fputs("\n", stdout);
    for (const DiskEntry &entry : disk.entries) {
        if (entry.partition != partition)
            continue;
        // As LIST shows it: a blank after the count, even of five digits.
        std::printf("%-4u \"", entry.blocks);
        write_petscii_text(entry.name, entry.name_length, false);
        std::printf("\" %*s%s\n", static_cast<int>(16 - entry.name_length), "", entry_type_name(disk, entry));
    }
    std::printf("%d BLOCKS FREE.\n", header.blocks_free);
}
