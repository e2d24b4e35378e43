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

void write_disk_directories(const DiskDirectory &disk)
{
    write_disk_directory(disk, -1);
    for (std::size_t i = 0; i < disk.entries.size(); ++i) {
        const DiskEntry &entry = disk.entries[i];
        if (!is_subdirectory(disk, entry))
            continue;
        std::putchar('\n');
        write_petscii_text(entry.name, entry.name_length, false);
        std::fputs("/:\n", stdout);
        // A directory chain that another listing read is that listing's.
        if (entry.directory_listed_by == -1) {
            std::puts("its directory is the disk's, listed above");
        } else if (entry.directory_listed_by >= 0) {
            const DiskEntry &other = disk.entries[static_cast<std::size_t>(entry.directory_listed_by)];
            std::fputs("its directory is that of ", stdout);
            write_petscii_text(other.name, other.name_length, false);
            std::puts("/, listed above");
        } else {
            write_disk_directory(disk, static_cast<int>(i));
        }
    }
}
