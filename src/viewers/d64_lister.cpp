// Lists the directory of a 1541 disk image of 35 or 40 tracks. The error
// bytes that some images append after the track data are never read.
// The stored view counts 664 less the listed blocks; the C64's reads the
// free blocks from the disk's block availability map (BAM).
#include "viewers/d64_lister.h"

#include <cstdio>
#include <cstring>

#include "cbm/display_form.h"
#include "cbm/file_type_name.h"

struct D64Zone {
    unsigned first_track;
    unsigned last_track;
    unsigned sectors;
    unsigned first_block;
};

// The 1541 writes more sectors on the longer outer tracks.
static const D64Zone d64_zones[] = {
    {1, 17, 21, 0},
    {18, 24, 19, 357},
    {25, 30, 18, 490},
    {31, 40, 17, 598},
};

static const std::int32_t block_size = 256;
static const std::int32_t block_count = 768; // 40 tracks
static const unsigned directory_track = 18;
static const std::int32_t entry_size = 32;
static const int entries_per_block = 8;
static const std::int32_t fixed_free_blocks = 664;
static const std::uint8_t shifted_space = 0xA0;

std::int32_t d64_block_offset(unsigned track, unsigned sector)
{
    for (const D64Zone &zone : d64_zones) {
        if (track < zone.first_track || track > zone.last_track)
            continue;
        if (sector >= zone.sectors)
            return -1;
        const unsigned block = zone.first_block + (track - zone.first_track) * zone.sectors + sector;
        return static_cast<std::int32_t>(block) * block_size;
    }
    return -1;
}

// Images with error bytes append one byte per block after the track data;
// a link must never lead the lister into them.
static const std::int32_t image_blocks[] = {683, block_count}; // 35 and 40 tracks

static FileImage track_data_of(const FileImage &image)
{
    for (std::int32_t blocks : image_blocks)
        if (image.size == blocks * (block_size + 1))
            return FileImage{image.bytes, blocks * block_size};
    return image;
}

static void print_header_line(const FileImage &image)
{
    const std::int32_t header = d64_block_offset(directory_track, 0);
    if (!image_holds(image, header, block_size))
        return;
    std::fputs("0 \"", stdout);
    write_petscii_text(image.bytes + header + 0x90, 16, true);
    std::fputs("\"", stdout);
    write_petscii_text(image.bytes + header + 0xA1, 6, true);
    std::fputs("\n", stdout);
}

// Prints one entry and returns the blocks it adds to the used count.
static std::int32_t print_entry(const FileImage &image, std::int32_t entry, ListingView view)
{
    const std::uint8_t *name = image.bytes + entry + 5;
    if (name[0] == 0)
        return 0;
    // The C64 lists no scratched entry, however much of its name is left.
    if (view == VIEW_C64 && image.bytes[entry + 2] == 0)
        return 0;
    const unsigned blocks = image_le16(image, entry + 30);
    // The fill is cut; a shifted space before another character stays.
    std::size_t length = 16;
    while (length > 0 && name[length - 1] == shifted_space)
        --length;
    const char *type = file_type_name(image.bytes[entry + 2]);
    // LIST puts a blank after the line number, so that a count of five
    // digits stays apart from the name on a C64.
    std::printf(view == VIEW_C64 ? "%-4u \"" : "%-5u\"", blocks);
    write_petscii_text(name, length, false);
    std::printf("\" %*s%s\n", static_cast<int>(16 - length), "", type);
    flush_step();
    const bool counted = std::strcmp(type, "SCR") != 0 && std::strcmp(type, "???") != 0;
    return counted ? static_cast<std::int32_t>(blocks) : 0;
}

// The BAM's free-sector count of each track sits in the header block at
// 4 * track. The 1541 sums tracks 1 to 35 and leaves out the directory's
// track 18, also on a disk of 40 tracks.
static const unsigned bam_counted_tracks = 35;

static std::int32_t bam_free_blocks(const FileImage &image)
{
    const std::int32_t header = d64_block_offset(directory_track, 0);
    if (!image_holds(image, header, block_size))
        return 0;
    std::int32_t free_blocks = 0;
    for (unsigned track = 1; track <= bam_counted_tracks; ++track)
        if (track != directory_track)
            free_blocks += image.bytes[header + 4 * track];
    return free_blocks;
}

void list_d64_directory(const FileImage &image, ListingView view)
{
    const FileImage track_data = track_data_of(image);
    print_header_line(track_data);
    // Remembering every block already read ends a chain that loops back on
    // itself, however long the real directory before the loop is.
    bool visited[block_count] = {};
    std::int32_t used_blocks = 0;
    std::int32_t block = d64_block_offset(directory_track, 1);
    while (block >= 0 && image_holds(track_data, block, block_size) && !visited[block / block_size]) {
        visited[block / block_size] = true;
        const unsigned next_track = image.bytes[block];
        const unsigned next_sector = image.bytes[block + 1];
        for (int i = 0; i < entries_per_block; ++i)
            used_blocks += print_entry(track_data, block + i * entry_size, view);
        block = next_track == 0 ? -1 : d64_block_offset(next_track, next_sector);
    }
    // More used blocks than the disk has leave none free, not a negative count.
    const std::int32_t free_blocks = view == VIEW_C64 ? bam_free_blocks(track_data)
                                     : used_blocks > fixed_free_blocks ? 0
                                                                       : fixed_free_blocks - used_blocks;
    std::printf("%d BLOCKS FREE.\n", free_blocks);
}
