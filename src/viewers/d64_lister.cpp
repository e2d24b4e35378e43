// Lists the directory of a 1541 disk image of 35 or 40 tracks. The error
// bytes that some images append after the track data are never read.
// The stored view counts 664 less the listed blocks; the C64's reads the
// free blocks from the disk's block availability map (BAM).
#include "viewers/d64_lister.h"

#include <cstdio>
#include <cstring>

#include "cbm/report_output.h"
#include "cbm/file_type_name.h"
#include "disk/disk_geometry.h"
#include "formats/cbm_disk.h"

// Blocks are placed as on a disk of 40 tracks, whose first 35 are a
// 35-track disk's.
constexpr DiskFormat layout = DISK_D64_40;
constexpr std::int32_t block_count = disk_blocks(layout);
// The stored view's free blocks: the 35-track disk's blocks less the
// directory track's, whatever the disk holds.
constexpr std::int32_t fixed_free_blocks = 664;
static_assert(fixed_free_blocks ==
              disk_blocks(DISK_D64_35) -
                  static_cast<std::int32_t>(disk_sectors_on(DISK_D64_35, disk_geometries[DISK_D64_35].directory_track)));

std::int32_t d64_block_offset(unsigned track, unsigned sector)
{
    const std::int32_t block = disk_block(layout, track, sector);
    return block < 0 ? -1 : block * disk_block_size;
}

// Images with error bytes append one byte per block after the track data;
// a link must never lead the lister into them.
static const DiskFormat listed_layouts[] = {DISK_D64_35, DISK_D64_40};

static FileImage track_data_of(const FileImage &image)
{
    for (const DiskFormat format : listed_layouts)
        if (image.size == disk_size(format, true))
            return FileImage{image.bytes, disk_size(format, false)};
    return image;
}

static void print_header_line(const ReportOutput &out, const FileImage &image)
{
    CbmHeader header;
    if (!read_cbm_header(layout, image, header))
        return;
    write_text(out, "0 \"");
    write_petscii_text(out, header.name, cbm_name_length, true);
    write_text(out, "\"");
    write_petscii_text(out, header.id_field, cbm_id_field_length, true);
    write_text(out, "\n");
}

// Prints one entry and returns the blocks it adds to the used count.
static std::int32_t print_entry(const ReportOutput &out, const CbmEntry &entry, ListingView view)
{
    if (entry.name[0] == 0)
        return 0;
    // The C64 lists no scratched entry, however much of its name is left.
    if (view == VIEW_C64 && entry.type == 0)
        return 0;
    const char *type = file_type_name(entry.type);
    // LIST puts a blank after the line number, so that a count of five
    // digits stays apart from the name on a C64. The fill is cut; a
    // shifted space before another character stays.
    write_format(out, view == VIEW_C64 ? "%-4u \"" : "%-5u\"", entry.blocks);
    write_petscii_text(out, entry.name, entry.name_length, false);
    write_format(out, "\" %*s%s\n", static_cast<int>(cbm_name_length - entry.name_length), "", type);
    flush_step(out);
    const bool counted = std::strcmp(type, "SCR") != 0 && std::strcmp(type, "???") != 0;
    return counted ? static_cast<std::int32_t>(entry.blocks) : 0;
}

// The 1541 sums the BAM's free-sector counts of tracks 1 to 35 and leaves
// out the directory's track, also on a disk of 40 tracks.
static std::int32_t bam_free_blocks(const FileImage &image)
{
    const DiskGeometry &geometry = disk_geometries[layout];
    std::int32_t free_blocks = 0;
    for (const BamPart &part : geometry.bam) {
        if (part.first_track == 0)
            break;
        const std::int64_t bam = static_cast<std::int64_t>(disk_block(layout, part.track, part.sector)) * disk_block_size;
        if (!image_holds(image, bam, disk_block_size))
            return 0;
        for (unsigned track = part.first_track; track <= part.last_track; ++track)
            if (track != geometry.directory_track)
                free_blocks += image.bytes[bam + part.offset + part.stride * (track - part.first_track)];
    }
    return free_blocks;
}

void list_d64_directory(const ReportOutput &out, const FileImage &image, ListingView view)
{
    const FileImage track_data = track_data_of(image);
    print_header_line(out, track_data);
    const DiskGeometry &geometry = disk_geometries[layout];
    // Remembering every block already read ends a chain that loops back on
    // itself, however long the real directory before the loop is.
    bool visited[block_count] = {};
    std::int32_t used_blocks = 0;
    std::int32_t block = d64_block_offset(geometry.directory_track, geometry.directory_sector);
    while (block >= 0 && image_holds(track_data, block, disk_block_size) && !visited[block / disk_block_size]) {
        visited[block / disk_block_size] = true;
        const CbmLink next = parse_cbm_link(track_data.bytes + block);
        for (std::size_t i = 0; i < cbm_entries_per_block; ++i)
            used_blocks += print_entry(out, parse_cbm_entry(track_data.bytes + block + i * cbm_entry_size), view);
        block = next.track == 0 ? -1 : d64_block_offset(next.track, next.sector);
    }
    // More used blocks than the disk has leave none free, not a negative count.
    const std::int32_t free_blocks = view == VIEW_C64 ? bam_free_blocks(track_data)
                                     : used_blocks > fixed_free_blocks ? 0
                                                                       : fixed_free_blocks - used_blocks;
    write_format(out, "%d BLOCKS FREE.\n", free_blocks);
}
