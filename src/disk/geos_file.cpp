// The layout of GEOS files on Commodore disks, after the public format
// documents: the directory entry and the info sector as zimmers.net's
// geos/docs/direntry.txt and infosect.txt give them, the VLIR sector as
// its vlirfile.txt does, and the Convert form as Peter Schepers' CVT.TXT
// (revision 1.3) describes it. Every read is bounds-checked: the tracks,
// sectors and counts come from the image and may say anything.
#include "disk/geos_file.h"

#include <cstring>

#include "formats/cbm_disk.h"

static const std::size_t data_size = disk_block_size - cbm_block_data; // a sector without its link

// The GEOS fields of a directory entry, at their offsets in its 32 bytes.
static const unsigned entry_info_track = 0x15;
static const unsigned entry_structure = 0x17;
static const unsigned entry_geos_type = 0x18;

// The info sector's fields, at their offsets in its 256 bytes.
static const unsigned info_icon_width = 0x02;  // in bytes: 3
static const unsigned info_icon_height = 0x03; // in lines: 21
static const unsigned info_icon = 0x05;        // 63 bytes, 3 a line
static const unsigned info_class = 0x4D;       // up to 0x5F; 0x60 is the 40/80-column flag
static const unsigned info_class_end = 0x60;
static const unsigned info_author = 0x61;
static const unsigned info_parent = 0x75;
static const unsigned info_parent_end = 0x89;
static const unsigned info_description = 0xA0;

static const unsigned vlir_slots = 127;

// By the type byte: the names that the info sector document gives.
static const char *const geos_type_names[] = {
    nullptr,            // 0: not a GEOS file
    "BASIC program",    // 1
    "assembly program", // 2
    "data file",        // 3
    "system file",      // 4
    "desk accessory",   // 5
    "application",      // 6
    "application data", // 7
    "font",             // 8
    "printer driver",   // 9
    "input driver",     // 10
    "disk device",      // 11
    "system boot file", // 12
    "temporary",        // 13
    "auto-executing",   // 14
    "input 128",        // 15
};

const char *geos_type_name(std::uint8_t type)
{
    return type < sizeof geos_type_names / sizeof geos_type_names[0] ? geos_type_names[type] : nullptr;
}

bool is_vlir(const GeosFile &file)
{
    return file.structure == 1;
}

// A text of the info sector from first up to its zero byte, before end.
static std::string info_text(const std::uint8_t *sector, unsigned first, unsigned end)
{
    std::string text;
    for (unsigned at = first; at < end && sector[at] != 0; ++at)
        text += static_cast<char>(sector[at]);
    return text;
}

// The 256 bytes of a sector that the C64 can read, marked as taken; or
// nullptr, with stop saying why not.
static const std::uint8_t *read_sector(const DiskDirectory &disk, unsigned track, unsigned sector,
                                       std::vector<bool> &taken, ChainStop &stop)
{
    const std::int32_t block = disk_block(disk.format, track, sector);
    if (block < 0 || !image_holds(disk.image, static_cast<std::int64_t>(block) * disk_block_size, disk_block_size)) {
        stop = {CHAIN_LINK_OUTSIDE, track, sector, 0};
        return nullptr;
    }
    const std::size_t at = static_cast<std::size_t>(block);
    if (taken[at]) {
        stop = {CHAIN_OTHER_PART, track, sector, 0};
        return nullptr;
    }
    if (disk.error_bytes && disk.error_bytes[at] > 1) {
        stop = bad_sector_stop(disk, track, sector, disk.error_bytes[at]);
        return nullptr;
    }
    taken[at] = true;
    stop = {CHAIN_WHOLE, 0, 0, 0};
    return disk.image.bytes + static_cast<std::int64_t>(block) * disk_block_size;
}

// The directory entry's 32 bytes and the info sector of a GEOS file, the
// sector marked as taken; nullptr for a file that is none.
static const std::uint8_t *info_sector(const DiskDirectory &disk, std::size_t index, std::vector<bool> &taken,
                                       const std::uint8_t *&slot)
{
    if (index >= disk.entries.size())
        return nullptr;
    const DiskEntry &entry = disk.entries[index];
    // GEOS keeps its files as SEQ, PRG or USR; a REL entry's bytes 0x15 to
    // 0x17 are its side sectors and record length.
    const unsigned kind = entry.type & 0x07;
    if (!has_data(entry) || kind < 1 || kind > 3 || !image_holds(disk.image, entry.slot_offset, 32))
        return nullptr;
    slot = disk.image.bytes + entry.slot_offset;
    if (slot[entry_geos_type] == 0)
        return nullptr;
    taken.assign(static_cast<std::size_t>(disk_blocks(disk.format)), false);
    ChainStop stop;
    return read_sector(disk, slot[entry_info_track], slot[entry_info_track + 1], taken, stop);
}

bool is_geos_file(const DiskDirectory &disk, std::size_t index)
{
    std::vector<bool> taken;
    const std::uint8_t *slot = nullptr;
    return info_sector(disk, index, taken, slot) != nullptr;
}

GeosFile read_geos_file(const DiskDirectory &disk, std::size_t index)
{
    GeosFile file{};
    std::vector<bool> taken;
    const std::uint8_t *slot = nullptr;
    const std::uint8_t *info = info_sector(disk, index, taken, slot);
    if (!info)
        return file;
    const DiskEntry &entry = disk.entries[index];
    file.is_geos = true;
    file.geos_type = slot[entry_geos_type];
    file.structure = slot[entry_structure];
    std::memcpy(file.entry, slot + 2, sizeof file.entry);
    std::memcpy(file.info, info + 2, sizeof file.info);
    file.class_name = info_text(info, info_class, info_class_end);
    file.author = info_text(info, info_author, info_parent);
    file.parent = info_text(info, info_parent, info_parent_end);
    file.description = info_text(info, info_description, static_cast<unsigned>(disk_block_size));
    file.has_icon = info[info_icon_width] == geos_icon_width / 8 && info[info_icon_height] == geos_icon_height;
    if (!is_vlir(file)) {
        file.stop = read_chain(disk, entry.track, entry.sector, taken, file.data);
        return file;
    }
    const std::uint8_t *vlir = read_sector(disk, entry.track, entry.sector, taken, file.stop);
    if (!vlir)
        return file;
    // Each slot is a record's first track and sector; track 0 with sector
    // 0 ends the records, with any other sector it holds none.
    for (unsigned n = 0; n < vlir_slots; ++n) {
        const unsigned track = vlir[2 + 2 * n];
        const unsigned sector = vlir[3 + 2 * n];
        if (track == 0 && sector == 0)
            break;
        GeosRecord record{track != 0, {}, {CHAIN_WHOLE, 0, 0, 0}};
        if (record.present)
            record.stop = read_chain(disk, track, sector, taken, record.bytes);
        file.records.push_back(record);
    }
    return file;
}

bool geos_icon_pixel(const GeosFile &file, unsigned x, unsigned y)
{
    if (x >= geos_icon_width || y >= geos_icon_height)
        return false;
    const std::uint8_t byte = file.info[info_icon - 2 + y * (geos_icon_width / 8) + x / 8];
    return (byte >> (7 - x % 8)) & 1;
}

std::size_t geos_byte_count(const GeosFile &file)
{
    std::size_t count = file.data.size();
    for (const GeosRecord &record : file.records)
        count += record.bytes.size();
    return count;
}

ChainStop geos_fault(const GeosFile &file)
{
    if (file.stop.fault != CHAIN_WHOLE)
        return file.stop;
    for (const GeosRecord &record : file.records)
        if (record.stop.fault != CHAIN_WHOLE)
            return record.stop;
    return {CHAIN_WHOLE, 0, 0, 0};
}

// The signature that the Convert form carries after the directory entry.
static const char convert_signature[] = "PRG formatted GEOS file V1.0";

bool geos_convert_form(const GeosFile &file, std::vector<std::uint8_t> &out)
{
    out.assign(2 * data_size, 0);
    std::memcpy(out.data(), file.entry, sizeof file.entry);
    // The tracks and sectors are the disk's, of no use on another: the
    // first sector's and the info block's are left zero.
    out[1] = out[2] = 0;
    out[entry_info_track - 2] = out[entry_info_track - 1] = 0;
    std::memcpy(out.data() + sizeof file.entry, convert_signature, sizeof convert_signature - 1);
    std::memcpy(out.data() + data_size, file.info, sizeof file.info);
    if (!is_vlir(file)) {
        out.insert(out.end(), file.data.begin(), file.data.end());
        return true;
    }
    // For each record the blocks it takes and the index of its last
    // sector's last byte, as the record's chain ends (a record of no bytes
    // is one block whose last byte is at 1); 0 and 0xFF for a slot
    // without one; 0 and 0 after the last.
    std::vector<std::uint8_t> sizes(data_size);
    std::vector<std::size_t> blocks(file.records.size(), 0);
    std::size_t last_held = 0;
    for (std::size_t n = 0; n < file.records.size(); ++n) {
        const GeosRecord &record = file.records[n];
        const std::size_t size = record.bytes.size();
        // A record that stopped before its first byte holds none.
        if (!record.present || (size == 0 && record.stop.fault != CHAIN_WHOLE)) {
            sizes[2 * n + 1] = 0xFF;
            continue;
        }
        blocks[n] = size == 0 ? 1 : (size + data_size - 1) / data_size;
        if (blocks[n] > geos_convert_blocks)
            return false;
        sizes[2 * n] = static_cast<std::uint8_t>(blocks[n]);
        sizes[2 * n + 1] = static_cast<std::uint8_t>(size - (blocks[n] - 1) * data_size + 1);
        last_held = n;
    }
    out.insert(out.end(), sizes.begin(), sizes.end());
    // Each record fills its blocks but the last, which ends the file.
    for (std::size_t n = 0; n < file.records.size(); ++n) {
        if (blocks[n] == 0)
            continue;
        const std::vector<std::uint8_t> &bytes = file.records[n].bytes;
        const std::size_t start = out.size();
        out.insert(out.end(), bytes.begin(), bytes.end());
        if (n != last_held)
            out.resize(start + blocks[n] * data_size);
    }
    return true;
}
