// The layouts of the Commodore drives' disk images and what their
// directories and sector chains hold. Every read is bounds-checked: links,
// counts and offsets come from the image and may say anything.
#include "disk/disk_image.h"

#include <cstdio>
#include <cstring>

#include "cbm/file_type_name.h"

static const std::int32_t block_size = 256;
static const std::int32_t entry_size = 32;
static const std::uint8_t shifted_space = 0xA0;

// One row per ChainFault, in its order; each takes the track, the sector
// and the value, in that order, as far as it names them.
static const char *const chain_fault_formats[] = { /* ORDER CHAINFAULT */
    "",                                                                                  // CHAIN_WHOLE
    "not read to its end: a link leads to track %u sector %u, which the disk does not have", // CHAIN_LINK_OUTSIDE
    "not read to its end: track %u sector %u is reached twice (a loop, or a cross-link)",   // CHAIN_REACHED_TWICE
    "not read to its end: the chain is longer than the disk has blocks for files",          // CHAIN_TOO_LONG
    "not read to its end: the error bytes mark track %u sector %u bad (DOS error %u)",      // CHAIN_BAD_SECTOR
    "not read to its end: the last sector, track %u sector %u, says %u bytes are used",     // CHAIN_LAST_BYTE
};
static_assert(sizeof chain_fault_formats / sizeof chain_fault_formats[0] == CHAIN_LAST_BYTE + 1);

// The DOS error that an error byte stands for: 2 to 11 are 20 to 29, 15 is
// 74 (drive not ready); any other value is given as it is.
static unsigned dos_error(unsigned error_byte)
{
    if (error_byte >= 2 && error_byte <= 11)
        return error_byte + 18;
    return error_byte == 15 ? 74 : error_byte;
}

std::string chain_fault_text(const ChainStop &stop)
{
    char text[160];
    const unsigned value = stop.fault == CHAIN_BAD_SECTOR ? dos_error(stop.value) : stop.value;
    const char *format = chain_fault_formats[stop.fault];
    if (stop.fault == CHAIN_WHOLE || stop.fault == CHAIN_TOO_LONG)
        return format;
    std::snprintf(text, sizeof text, format, stop.track, stop.sector, value);
    return text;
}

static unsigned byte_at(const FileImage &image, std::int32_t block, unsigned offset)
{
    return image_byte(image, static_cast<std::int64_t>(block) * block_size + offset);
}

// Where a directory lives: the disk's own, or a D81 partition's, which
// repeats the disk's layout from its first track.
struct DirectoryPlace {
    unsigned header_track;
    unsigned directory_track;
    unsigned directory_sector;
    unsigned first_track; // tracks counted free
    unsigned last_track;
};

static DirectoryPlace disk_place(const DiskDirectory &disk, int partition)
{
    const DiskGeometry &geometry = disk_geometries[disk.format];
    if (partition < 0)
        return {geometry.header_track, geometry.directory_track, geometry.directory_sector, 1, geometry.tracks};
    const DiskEntry &entry = disk.entries[static_cast<std::size_t>(partition)];
    const unsigned tracks = entry.blocks / geometry.zones[0].sectors;
    return {entry.track, entry.track, geometry.directory_sector, entry.track, entry.track + tracks - 1};
}

static bool is_partition_type(std::uint8_t type)
{
    return (type & 0x07) == 5;
}

bool is_listed(const DiskEntry &entry)
{
    return entry.name[0] != 0 && entry.type != 0;
}

bool has_data(const DiskEntry &entry)
{
    // An entry whose chain starts at track 0 has none: a separator, or a
    // name kept for show with a type it has no file for.
    const unsigned kind = entry.type & 0x07;
    return is_listed(entry) && kind >= 1 && kind <= 4 && entry.track != 0;
}

bool is_subdirectory(const DiskDirectory &disk, const DiskEntry &entry)
{
    if (disk.format != DISK_D81 || entry.partition >= 0 || !is_partition_type(entry.type))
        return false;
    const unsigned sectors = disk_geometries[DISK_D81].zones[0].sectors;
    const unsigned tracks = entry.blocks / sectors;
    const unsigned directory_track = disk_geometries[DISK_D81].directory_track;
    return entry.sector == 0 && entry.blocks % sectors == 0 && tracks >= 3 && entry.track >= 1 &&
           entry.track + tracks - 1 <= disk_geometries[DISK_D81].tracks &&
           (entry.track > directory_track || entry.track + tracks - 1 < directory_track);
}

// Adds the listed entries of the directory chain that starts at track and
// sector; marks its blocks as the directory's in owner.
static void read_entries(DiskDirectory &disk, const DirectoryPlace &place, int partition)
{
    std::vector<bool> visited(static_cast<std::size_t>(disk_blocks(disk.format)));
    std::int32_t block = disk_block(disk.format, place.directory_track, place.directory_sector);
    while (block >= 0 && !visited[static_cast<std::size_t>(block)]) {
        visited[static_cast<std::size_t>(block)] = true;
        disk.owner[static_cast<std::size_t>(block)] = -2;
        const std::uint8_t *bytes = disk.image.bytes + static_cast<std::int64_t>(block) * block_size;
        for (int slot = 0; slot < block_size / entry_size; ++slot) {
            const std::uint8_t *at = bytes + slot * entry_size;
            DiskEntry entry{};
            entry.type = at[2];
            entry.track = at[3];
            entry.sector = at[4];
            std::memcpy(entry.name, at + 5, 16);
            entry.name_length = 16;
            while (entry.name_length > 0 && entry.name[entry.name_length - 1] == shifted_space)
                --entry.name_length;
            entry.record_length = at[0x17];
            entry.blocks = at[0x1E] | at[0x1F] << 8;
            entry.partition = partition;
            entry.slot_offset = block * block_size + slot * entry_size;
            if (is_listed(entry))
                disk.entries.push_back(entry);
        }
        block = bytes[0] == 0 ? -1 : disk_block(disk.format, bytes[0], bytes[1]);
    }
}

// The blocks that can hold files: all but the directory tracks'.
static std::int32_t file_blocks(DiskFormat format)
{
    std::int32_t blocks = disk_blocks(format);
    for (unsigned track : disk_geometries[format].skipped_tracks)
        blocks -= static_cast<std::int32_t>(disk_sectors_on(format, track));
    return blocks;
}

// Follows a chain from its first sector. With bytes, keeps the data; with
// check_owner, a block that another entry's chain or the directory holds
// stops it as one reached twice.
// The blocks in visited stop it too, and it adds those it reads.
static ChainStop follow_chain(const DiskDirectory &disk, unsigned track, unsigned sector, std::size_t index,
                              bool check_owner, std::vector<bool> &visited, std::vector<std::uint8_t> *bytes,
                              std::vector<std::int32_t> *mark)
{
    const std::int32_t longest = file_blocks(disk.format);
    std::int32_t count = 0;
    for (;;) {
        const std::int32_t block = disk_block(disk.format, track, sector);
        if (block < 0)
            return {CHAIN_LINK_OUTSIDE, track, sector, 0};
        const std::size_t at = static_cast<std::size_t>(block);
        const std::int32_t owner = disk.owner[at];
        if (visited[at] || (check_owner && owner != -1 && owner != static_cast<std::int32_t>(index)))
            return {CHAIN_REACHED_TWICE, track, sector, 0};
        if (++count > longest)
            return {CHAIN_TOO_LONG, track, sector, 0};
        visited[at] = true;
        if (mark && (*mark)[at] == -1)
            (*mark)[at] = static_cast<std::int32_t>(index);
        if (disk.error_bytes && disk.error_bytes[at] > 1)
            return {CHAIN_BAD_SECTOR, track, sector, disk.error_bytes[at]};
        const std::uint8_t *data = disk.image.bytes + static_cast<std::int64_t>(block) * block_size;
        if (data[0] == 0) {
            if (data[1] < 2)
                return {CHAIN_LAST_BYTE, track, sector, data[1]};
            if (bytes)
                bytes->insert(bytes->end(), data + 2, data + data[1] + 1);
            return {CHAIN_WHOLE, 0, 0, 0};
        }
        if (bytes)
            bytes->insert(bytes->end(), data + 2, data + block_size);
        track = data[0];
        sector = data[1];
    }
}

static ChainStop walk_chain(const DiskDirectory &disk, std::size_t index, bool check_owner,
                            std::vector<std::uint8_t> *bytes, std::vector<std::int32_t> *mark)
{
    const DiskEntry &entry = disk.entries[index];
    std::vector<bool> visited(static_cast<std::size_t>(disk_blocks(disk.format)));
    return follow_chain(disk, entry.track, entry.sector, index, check_owner, visited, bytes, mark);
}

DiskDirectory read_directory(DiskFormat format, const FileImage &image)
{
    DiskDirectory disk{};
    disk.format = format;
    const std::int32_t blocks = disk_blocks(format);
    disk.image = FileImage{image.bytes, blocks * block_size};
    disk.error_bytes = image.size == disk_size(format, true) ? image.bytes + disk.image.size : nullptr;
    // An image of another size is not this format; read nothing of it.
    if (image.size != disk.image.size && !disk.error_bytes) {
        disk.image.size = 0;
        return disk;
    }
    disk.owner.assign(static_cast<std::size_t>(blocks), -1);
    read_entries(disk, disk_place(disk, -1), -1);
    const std::size_t top = disk.entries.size();
    for (std::size_t i = 0; i < top; ++i)
        if (is_subdirectory(disk, disk.entries[i]))
            read_entries(disk, disk_place(disk, static_cast<int>(i)), static_cast<int>(i));
    // Each block belongs to the first chain, in directory order, that
    // reaches it.
    std::vector<std::int32_t> owner = disk.owner;
    for (std::size_t i = 0; i < disk.entries.size(); ++i)
        if (has_data(disk.entries[i]))
            walk_chain(disk, i, false, nullptr, &owner);
    disk.owner = owner;
    return disk;
}

DirectoryHeader directory_header(const DiskDirectory &disk, int partition)
{
    const DiskGeometry &geometry = disk_geometries[disk.format];
    const DirectoryPlace place = disk_place(disk, partition);
    const std::int32_t header = disk_block(disk.format, place.header_track, geometry.header_sector);
    const std::uint8_t *bytes = disk.image.bytes + static_cast<std::int64_t>(header) * block_size;
    std::int32_t free_blocks = 0;
    for (const BamPart &part : geometry.bam) {
        if (part.first_track == 0)
            break;
        // A partition keeps its BAM at its own first track, laid out as the disk's.
        const unsigned bam_track = partition < 0 ? part.track : place.header_track;
        const std::int32_t bam = disk_block(disk.format, bam_track, part.sector);
        for (unsigned track = part.first_track; track <= part.last_track; ++track) {
            const bool skipped = partition < 0 ? track == geometry.skipped_tracks[0] ||
                                                     track == geometry.skipped_tracks[1]
                                               : track == place.header_track;
            if (skipped || track < place.first_track || track > place.last_track)
                continue;
            free_blocks += static_cast<std::int32_t>(
                byte_at(disk.image, bam, part.offset + part.stride * (track - part.first_track)));
        }
    }
    return {bytes + geometry.name_offset, bytes + geometry.name_offset + 17, free_blocks};
}

FileBytes read_file(const DiskDirectory &disk, std::size_t entry)
{
    FileBytes file;
    file.stop = walk_chain(disk, entry, true, &file.bytes, nullptr);
    return file;
}

ChainStop read_chain(const DiskDirectory &disk, unsigned track, unsigned sector, std::vector<bool> &taken,
                     std::vector<std::uint8_t> &bytes)
{
    taken.resize(static_cast<std::size_t>(disk_blocks(disk.format)));
    return follow_chain(disk, track, sector, 0, false, taken, &bytes, nullptr);
}

const char *entry_type_name(const DiskDirectory &disk, const DiskEntry &entry)
{
    if (disk.format == DISK_D81 && is_partition_type(entry.type)) {
        // As file_type_name names the others: closed, maybe locked, or "???".
        return entry.type == 0x85 ? "CBM" : entry.type == 0xC5 ? "CBM<" : "???";
    }
    return file_type_name(entry.type);
}

static std::uint8_t typed_byte(char c)
{
    // What a C64 lists as a capital is the byte of an ASCII capital.
    return static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

bool load_name_matches(const char *pattern, std::size_t length, const std::uint8_t *name, unsigned name_length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (pattern[i] == '*')
            return true;
        if (i >= name_length)
            return false;
        if (pattern[i] != '?' && typed_byte(pattern[i]) != name[i])
            return false;
    }
    return length == name_length;
}

static std::uint32_t le32(const FileImage &image, std::int64_t offset)
{
    return static_cast<std::uint32_t>(image_le16(image, offset)) |
           static_cast<std::uint32_t>(image_le16(image, offset + 2)) << 16;
}

static const std::int64_t tape_entries = 64;

std::vector<TapeFile> read_tape(const FileImage &image)
{
    std::vector<TapeFile> files;
    const unsigned used = image_le16(image, 36);
    // Data starts after the header and the directory's slots; an offset
    // before that, or past the tape, is an entry kept without its file.
    const std::int64_t first_data = tape_entries + entry_size * static_cast<std::int64_t>(image_le16(image, 34));
    for (std::size_t slot = 0; slot < used; ++slot) {
        const std::int64_t at = tape_entries + entry_size * static_cast<std::int64_t>(slot);
        if (!image_holds(image, at, entry_size))
            break;
        if (image.bytes[at] == 0 || le32(image, at + 8) < first_data || static_cast<std::int64_t>(le32(image, at + 8)) >= image.size)
            continue;
        TapeFile file{};
        file.slot = slot;
        file.file_type = image.bytes[at + 1];
        std::memcpy(file.name, image.bytes + at + 16, 16);
        file.name_length = 16;
        while (file.name_length > 0 &&
               (file.name[file.name_length - 1] == ' ' || file.name[file.name_length - 1] == shifted_space))
            --file.name_length;
        file.offset = le32(image, at + 8);
        file.end_address = image_le16(image, at + 4);
        const unsigned start = image_le16(image, at + 2);
        file.bytes = {static_cast<std::uint8_t>(start & 0xFF), static_cast<std::uint8_t>(start >> 8)};
        files.push_back(file);
    }
    // Where the next entry's data starts, the tape's end at the latest.
    for (TapeFile &file : files) {
        std::int64_t next = image.size;
        for (const TapeFile &other : files)
            if (other.offset > file.offset && other.offset < next)
                next = other.offset;
        const std::int64_t room = next > file.offset ? next - file.offset : 0;
        const unsigned start = file.bytes[0] | file.bytes[1] << 8;
        const std::int64_t stated = static_cast<std::int64_t>(file.end_address) - start;
        std::int64_t length = stated;
        if (stated <= 0 || stated > room) {
            file.end_disagrees = true;
            file.to_tape_end = next == image.size;
            length = room;
        }
        if (length > 0)
            file.bytes.insert(file.bytes.end(), image.bytes + file.offset, image.bytes + file.offset + length);
    }
    return files;
}
