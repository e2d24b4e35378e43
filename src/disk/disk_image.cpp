// The layouts of the Commodore drives' disk images and what their
// directories and sector chains hold. Every read is bounds-checked: links,
// counts and offsets come from the image and may say anything.
#include "disk/disk_image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cbm/file_type_name.h"
#include "cbm/petscii.h"
#include "formats/cbm_disk.h"
#include "formats/t64.h"

// One row per ChainFault, in its order; each takes the track, the sector
// and the value, in that order, as far as it names them.
static const char *const chain_fault_formats[] = { /* ORDER CHAINFAULT */
    "",                                                                                  // CHAIN_WHOLE
    "not read to its end: a link leads to track %u sector %u, which the disk does not have", // CHAIN_LINK_OUTSIDE
    "not read to its end: track %u sector %u is reached twice (a loop)",                     // CHAIN_REACHED_TWICE
    "not read to its end: a link leads to track %u sector %u, which holds the directory",    // CHAIN_INTO_DIRECTORY
    "not read to its end: the chain is longer than the disk has blocks for files",          // CHAIN_TOO_LONG
    "not read to its end: the error bytes mark track %u sector %u bad (DOS error %u)",      // CHAIN_BAD_SECTOR
    "not read to its end: the last sector, track %u sector %u, says %u bytes are used",     // CHAIN_LAST_BYTE
    "not read to its end: track %u sector %u belongs to another part of the file",          // CHAIN_OTHER_PART
    "not read to its end: track %u sector %u is damaged in the GCR (DOS error %u)",        // CHAIN_GCR_DAMAGED
};
static_assert(sizeof chain_fault_formats / sizeof chain_fault_formats[0] == CHAIN_GCR_DAMAGED + 1);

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
    const bool bad = stop.fault == CHAIN_BAD_SECTOR || stop.fault == CHAIN_GCR_DAMAGED;
    const unsigned value = bad ? dos_error(stop.value) : stop.value;
    const char *format = chain_fault_formats[stop.fault];
    if (stop.fault == CHAIN_WHOLE || stop.fault == CHAIN_TOO_LONG)
        return format;
    std::snprintf(text, sizeof text, format, stop.track, stop.sector, value);
    return text;
}

static unsigned byte_at(const FileImage &image, std::int32_t block, unsigned offset)
{
    return image_byte(image, static_cast<std::int64_t>(block) * disk_block_size + offset);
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
    return is_listed(entry) && kind <= 4 && entry.track != 0;
}

bool is_del(const DiskEntry &entry)
{
    return (entry.type & 0x07) == 0;
}

std::int64_t files_byte_budget(std::int64_t image_size)
{
    // Files whose chains or data do not overlap take the image's size at
    // most; room for one more image's worth keeps every real one whole.
    return 2 * image_size;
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

static const std::int32_t directory_block = -2;

// Adds the listed entries of the directory chain that starts at track and
// sector; marks its blocks as the directory's in owner. A block that any
// listing has read already ends the chain, so that however many
// directories share one chain its entries are read once; listing keeps,
// for each block read, the partition whose listing read it (-1 the disk's).
// Returns the listing that read the chain's first block before, or
// directory_own when it was new.
static int read_entries(DiskDirectory &disk, const DirectoryPlace &place, int partition, std::vector<int> &listing)
{
    std::int32_t block = disk_block(disk.format, place.directory_track, place.directory_sector);
    if (block >= 0 && disk.owner[static_cast<std::size_t>(block)] == directory_block)
        return listing[static_cast<std::size_t>(block)];
    while (block >= 0 && disk.owner[static_cast<std::size_t>(block)] != directory_block) {
        disk.owner[static_cast<std::size_t>(block)] = directory_block;
        listing[static_cast<std::size_t>(block)] = partition;
        const std::uint8_t *bytes = disk.image.bytes + static_cast<std::int64_t>(block) * disk_block_size;
        for (std::size_t slot = 0; slot < cbm_entries_per_block; ++slot) {
            const CbmEntry stored = parse_cbm_entry(bytes + slot * cbm_entry_size);
            DiskEntry entry{};
            entry.type = stored.type;
            entry.track = stored.track;
            entry.sector = stored.sector;
            std::memcpy(entry.name, stored.name, sizeof entry.name);
            entry.name_length = stored.name_length;
            entry.record_length = stored.record_length;
            entry.blocks = stored.blocks;
            entry.partition = partition;
            entry.slot_offset = block * disk_block_size + static_cast<std::int32_t>(slot * cbm_entry_size);
            entry.shares_chain_with = -1;
            entry.directory_listed_by = directory_own;
            if (is_listed(entry))
                disk.entries.push_back(entry);
        }
        const CbmLink next = parse_cbm_link(bytes);
        block = next.track == 0 ? -1 : disk_block(disk.format, next.track, next.sector);
    }
    return directory_own;
}

// The blocks that can hold files: all but the directory tracks'.
static std::int32_t file_blocks(DiskFormat format)
{
    std::int32_t blocks = disk_blocks(format);
    for (unsigned track : disk_geometries[format].skipped_tracks)
        blocks -= static_cast<std::int32_t>(disk_sectors_on(format, track));
    return blocks;
}

// Gives each block of an entry's chain to the entry, until the chain meets
// a block that an earlier entry's holds: from there on it is that chain,
// whose blocks are all given already, so every chain together is walked
// once however many entries share it.
static void mark_chain(DiskDirectory &disk, std::size_t index)
{
    DiskEntry &entry = disk.entries[index];
    unsigned track = entry.track;
    unsigned sector = entry.sector;
    for (;;) {
        const std::int32_t block = disk_block(disk.format, track, sector);
        if (block < 0)
            return;
        std::int32_t &owner = disk.owner[static_cast<std::size_t>(block)];
        if (owner == static_cast<std::int32_t>(index) || owner == directory_block)
            return;
        if (owner >= 0) {
            entry.shares_chain_with = owner;
            entry.shared_track = track;
            entry.shared_sector = sector;
            return;
        }
        owner = static_cast<std::int32_t>(index);
        const CbmLink next = parse_cbm_link(disk.image.bytes + static_cast<std::int64_t>(block) * disk_block_size);
        if (next.track == 0)
            return;
        track = next.track;
        sector = next.sector;
    }
}

// Follows a chain from track and sector, as the DOS reads it, keeping the
// data. Other entries may share its sectors; only a sector that the chain
// has read before (a loop), one of the directory's, or one in taken (the
// sectors of the file's other parts), stops it.
static ChainStop follow_chain(const DiskDirectory &disk, unsigned track, unsigned sector,
                              const std::vector<bool> *taken, std::vector<bool> &visited,
                              std::vector<std::uint8_t> &bytes)
{
    const std::int32_t longest = file_blocks(disk.format);
    std::int32_t count = 0;
    for (;;) {
        const std::int32_t block = disk_block(disk.format, track, sector);
        if (block < 0)
            return {CHAIN_LINK_OUTSIDE, track, sector, 0};
        const std::size_t at = static_cast<std::size_t>(block);
        if (visited[at])
            return {CHAIN_REACHED_TWICE, track, sector, 0};
        if (taken && (*taken)[at])
            return {CHAIN_OTHER_PART, track, sector, 0};
        if (disk.owner[at] == directory_block)
            return {CHAIN_INTO_DIRECTORY, track, sector, 0};
        if (++count > longest)
            return {CHAIN_TOO_LONG, track, sector, 0};
        visited[at] = true;
        if (disk.error_bytes && disk.error_bytes[at] > 1)
            return bad_sector_stop(disk, track, sector, disk.error_bytes[at]);
        const std::uint8_t *data = disk.image.bytes + static_cast<std::int64_t>(block) * disk_block_size;
        const CbmLink next = parse_cbm_link(data);
        if (next.track == 0) {
            // The last sector names its last byte: 1 is a file of no
            // bytes, as the DOS writes an empty one; 0 names none.
            if (next.sector < 1)
                return {CHAIN_LAST_BYTE, track, sector, next.sector};
            bytes.insert(bytes.end(), data + cbm_block_data, data + next.sector + 1);
            return {CHAIN_WHOLE, 0, 0, 0};
        }
        bytes.insert(bytes.end(), data + cbm_block_data, data + disk_block_size);
        track = next.track;
        sector = next.sector;
    }
}

ChainStop bad_sector_stop(const DiskDirectory &disk, unsigned track, unsigned sector, unsigned error_byte)
{
    return {disk.from_gcr ? CHAIN_GCR_DAMAGED : CHAIN_BAD_SECTOR, track, sector, error_byte};
}

static ChainStop walk_chain(const DiskDirectory &disk, std::size_t index, std::vector<std::uint8_t> &bytes)
{
    const DiskEntry &entry = disk.entries[index];
    std::vector<bool> visited(static_cast<std::size_t>(disk_blocks(disk.format)));
    return follow_chain(disk, entry.track, entry.sector, nullptr, visited, bytes);
}

DiskDirectory read_directory(DiskFormat format, const FileImage &image)
{
    DiskDirectory disk{};
    disk.format = format;
    const std::int32_t blocks = disk_blocks(format);
    disk.image = FileImage{image.bytes, blocks * disk_block_size};
    disk.error_bytes = image.size == disk_size(format, true) ? image.bytes + disk.image.size : nullptr;
    // An image of another size is not this format; read nothing of it.
    if (image.size != disk.image.size && !disk.error_bytes) {
        disk.image.size = 0;
        return disk;
    }
    disk.owner.assign(static_cast<std::size_t>(blocks), -1);
    std::vector<int> listing(static_cast<std::size_t>(blocks), directory_own);
    read_entries(disk, disk_place(disk, -1), -1, listing);
    // A sub-directory whose chain starts in one already read is that
    // listing, named once rather than listed again.
    const std::size_t top = disk.entries.size();
    for (std::size_t i = 0; i < top; ++i)
        if (is_subdirectory(disk, disk.entries[i]))
            disk.entries[i].directory_listed_by =
                read_entries(disk, disk_place(disk, static_cast<int>(i)), static_cast<int>(i), listing);
    // Each block belongs to the first chain, in directory order, that
    // reaches it.
    for (std::size_t i = 0; i < disk.entries.size(); ++i)
        if (has_data(disk.entries[i]))
            mark_chain(disk, i);
    return disk;
}

DirectoryHeader directory_header(const DiskDirectory &disk, int partition)
{
    const DiskGeometry &geometry = disk_geometries[disk.format];
    const DirectoryPlace place = disk_place(disk, partition);
    const std::int32_t header = disk_block(disk.format, place.header_track, geometry.header_sector);
    const std::uint8_t *bytes = disk.image.bytes + static_cast<std::int64_t>(header) * disk_block_size;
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
    const CbmHeader stored = parse_cbm_header(disk.format, bytes);
    DirectoryHeader fields{};
    std::memcpy(fields.name, stored.name, sizeof fields.name);
    std::memcpy(fields.id, stored.id_field, sizeof fields.id);
    fields.blocks_free = free_blocks;
    return fields;
}

FileBytes read_file(const DiskDirectory &disk, std::size_t entry)
{
    FileBytes file;
    file.stop = walk_chain(disk, entry, file.bytes);
    return file;
}

ChainStop read_chain(const DiskDirectory &disk, unsigned track, unsigned sector, std::vector<bool> &taken,
                     std::vector<std::uint8_t> &bytes)
{
    taken.resize(static_cast<std::size_t>(disk_blocks(disk.format)));
    std::vector<bool> visited(taken.size());
    const ChainStop stop = follow_chain(disk, track, sector, &taken, visited, bytes);
    for (std::size_t at = 0; at < visited.size(); ++at)
        if (visited[at])
            taken[at] = true;
    return stop;
}

const char *entry_type_name(const DiskDirectory &disk, const DiskEntry &entry)
{
    if (disk.format == DISK_D81 && is_partition_type(entry.type)) {
        // As file_type_name names the others: closed, maybe locked, or "???".
        return entry.type == 0x85 ? "CBM" : entry.type == 0xC5 ? "CBM<" : "???";
    }
    return file_type_name(entry.type);
}

// Whether a typed character finds a name's byte: a letter of either case
// finds the letter in each of PETSCII's three places for it (the capitals
// a C64 lists, the shifted ones, and those of a name written as ASCII), a
// blank finds the shifted space too, "?" any byte; the rest themselves.
static bool typed_finds(char c, std::uint8_t byte)
{
    if (c == '?')
        return true;
    const char capital = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (capital >= 'A' && capital <= 'Z') {
        const unsigned letter = static_cast<unsigned>(capital);
        return byte == letter || byte == letter + 0x20 || byte == letter + 0x80;
    }
    if (c == ' ')
        return byte == ' ' || byte == petscii_shifted_space;
    return static_cast<std::uint8_t>(c) == byte;
}

bool load_name_matches(const char *pattern, std::size_t length, const std::uint8_t *name, unsigned name_length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (pattern[i] == '*')
            return true;
        if (i >= name_length || !typed_finds(pattern[i], name[i]))
            return false;
    }
    return length == name_length;
}

std::string typed_name(const std::uint8_t *name, unsigned name_length)
{
    std::string typed;
    for (unsigned i = 0; i < name_length; ++i) {
        const std::uint8_t byte = name[i];
        const unsigned low = byte & 0x7F;
        char c = '?';
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC1 && byte <= 0xDA) || (byte >= 0x61 && byte <= 0x7A))
            c = static_cast<char>((low & 0x1F) + 'A' - 1);
        else if (byte == petscii_shifted_space)
            c = ' ';
        else if (byte >= 0x20 && byte < 0x40 && byte != '*')
            c = static_cast<char>(byte);
        else if (byte == '@' || byte == '[' || byte == ']')
            c = static_cast<char>(byte);
        typed += c;
    }
    return typed;
}

void read_tape_files(const FileImage &image, void (*take)(void *target, const TapeFile &file), void *target)
{
    const T64Header header = parse_t64_header(image);
    // Data starts after the header and the directory's slots; an entry whose
    // offset lies before that, or past the tape, is kept without its file.
    const std::int64_t first_data = t64_first_entry + t64_entry_size * static_cast<std::int64_t>(header.max_entries);
    const auto inside = [&](const T64Entry &entry) {
        return entry.data_offset >= first_data && static_cast<std::int64_t>(entry.data_offset) < image.size;
    };
    // Each file's data ends where the next offset of the tape begins, or at
    // its end: one sort of the offsets, each with its slot, then one pass
    // over them finds every next one.
    std::vector<std::uint64_t> placed;
    placed.reserve(header.slots_held);
    for (unsigned slot = 0; slot < header.slots_held; ++slot) {
        const T64Entry entry = parse_t64_entry(image, slot);
        if (entry.kind != t64_free_entry && inside(entry))
            placed.push_back(static_cast<std::uint64_t>(entry.data_offset) << 32 | slot);
    }
    std::sort(placed.begin(), placed.end());
    std::vector<std::uint32_t> next_offset(header.slots_held);
    for (std::size_t i = 0; i < placed.size();) {
        std::size_t run_end = i;
        while (run_end < placed.size() && placed[run_end] >> 32 == placed[i] >> 32)
            ++run_end;
        const std::uint32_t next =
            run_end < placed.size() ? static_cast<std::uint32_t>(placed[run_end] >> 32)
                                    : static_cast<std::uint32_t>(image.size);
        for (; i < run_end; ++i)
            next_offset[static_cast<std::uint32_t>(placed[i])] = next;
    }
    std::int64_t budget = files_byte_budget(image.size);
    for (unsigned slot = 0; slot < header.slots_held; ++slot) {
        const T64Entry entry = parse_t64_entry(image, slot);
        if (entry.kind == t64_free_entry)
            continue;
        TapeFile file{};
        file.slot = slot;
        file.file_type = entry.file_type;
        std::memcpy(file.name, entry.name, sizeof file.name);
        file.name_length = entry.name_length;
        file.offset = entry.data_offset;
        file.start_address = entry.start_address;
        file.end_address = entry.end_address;
        file.holding = inside(entry) ? TAPE_READ : TAPE_OUTSIDE;
        if (file.holding == TAPE_READ) {
            const std::int64_t next = next_offset[slot];
            const std::int64_t room = next - file.offset;
            const std::int64_t stated = static_cast<std::int64_t>(file.end_address) - file.start_address;
            std::int64_t length = stated;
            if (stated <= 0 || stated > room) {
                file.end_disagrees = true;
                file.to_tape_end = next == image.size;
                length = room;
            }
            // Entries that share their data could each take the rest of the
            // tape; past the budget they keep no bytes.
            if (length > budget) {
                file.holding = TAPE_OVER_BUDGET;
            } else {
                budget -= length;
                file.length = static_cast<std::uint32_t>(length);
            }
        }
        take(target, file);
    }
}

std::vector<TapeFile> read_tape(const FileImage &image)
{
    std::vector<TapeFile> files;
    files.reserve(parse_t64_header(image).slots_held);
    read_tape_files(
        image, [](void *target, const TapeFile &file) { static_cast<std::vector<TapeFile> *>(target)->push_back(file); },
        &files);
    return files;
}

std::vector<std::uint8_t> tape_file_bytes(const FileImage &image, unsigned start_address, std::uint32_t offset,
                                          std::uint32_t length)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 + static_cast<std::size_t>(length));
    bytes.push_back(static_cast<std::uint8_t>(start_address & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(start_address >> 8));
    bytes.insert(bytes.end(), image.bytes + offset, image.bytes + offset + length);
    return bytes;
}
