// Reads the fields of a CBM DOS disk's blocks: links, directory entries
// and header blocks, at the offsets that cbm_disk.h names.
#include "formats/cbm_disk.h"

#include <cstring>

#include "cbm/petscii.h"

CbmLink parse_cbm_link(const std::uint8_t *block)
{
    return {block[cbm_link_track], block[cbm_link_sector]};
}

CbmEntry parse_cbm_entry(const std::uint8_t *slot)
{
    CbmEntry entry{};
    entry.type = slot[cbm_entry_type];
    entry.track = slot[cbm_entry_track];
    entry.sector = slot[cbm_entry_sector];
    std::memcpy(entry.name, slot + cbm_entry_name, cbm_name_length);
    entry.name_length = cbm_name_length;
    while (entry.name_length > 0 && entry.name[entry.name_length - 1] == petscii_shifted_space)
        --entry.name_length;
    entry.record_length = slot[cbm_entry_record_length];
    entry.blocks = slot[cbm_entry_blocks] | slot[cbm_entry_blocks + 1] << 8;
    return entry;
}

CbmHeader parse_cbm_header(DiskFormat format, const std::uint8_t *block)
{
    CbmHeader header{};
    const std::uint8_t *name = block + cbm_header_name_offset(format);
    std::memcpy(header.name, name, cbm_name_length);
    std::memcpy(header.id_field, name + cbm_header_id_field, cbm_id_field_length);
    std::memcpy(header.id, header.id_field + cbm_id_in_field, cbm_id_length);
    return header;
}

bool read_cbm_header(DiskFormat format, const FileImage &track_data, CbmHeader &header)
{
    const DiskGeometry &geometry = disk_geometries[format];
    const std::int32_t block = disk_block(format, geometry.header_track, geometry.header_sector);
    const std::int64_t offset = static_cast<std::int64_t>(block) * disk_block_size;
    if (block < 0 || !image_holds(track_data, offset, disk_block_size))
        return false;
    header = parse_cbm_header(format, track_data.bytes + offset);
    return true;
}
