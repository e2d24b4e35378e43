// Reads a T64 tape's header and directory slots, never outside the
// image: counts and offsets come from the tape and may say anything.
#include "formats/t64.h"

#include <cstring>

#include "cbm/petscii.h"

bool has_t64_signature(const FileImage &image)
{
    return image_holds(image, 0, t64_signature_length) &&
           std::memcmp(image.bytes, t64_signature, t64_signature_length) == 0;
}

T64Header parse_t64_header(const FileImage &image)
{
    T64Header header{};
    for (; header.name_length < t64_tape_name_length; ++header.name_length) {
        const std::int64_t at = t64_tape_name + static_cast<std::int64_t>(header.name_length);
        if (!image_holds(image, at, 1) || image.bytes[at] == 0)
            break;
        header.name[header.name_length] = static_cast<char>(image.bytes[at]);
    }
    header.max_entries = image_le16(image, t64_max_entries);
    // A header cut short before its count holds no entries.
    header.used_entries = image_holds(image, t64_used_entries, 2) ? image_le16(image, t64_used_entries) : 0;
    const std::int64_t room = image.size - t64_first_entry;
    const std::int64_t held = room > 0 ? room / t64_entry_size : 0;
    header.slots_held = held < header.used_entries ? static_cast<unsigned>(held) : header.used_entries;
    return header;
}

T64Entry parse_t64_entry(const FileImage &image, unsigned slot)
{
    const std::int64_t at = t64_first_entry + t64_entry_size * static_cast<std::int64_t>(slot);
    T64Entry entry{};
    entry.kind = static_cast<std::uint8_t>(image_byte(image, at + t64_entry_kind));
    entry.file_type = static_cast<std::uint8_t>(image_byte(image, at + t64_entry_file_type));
    entry.start_address = image_le16(image, at + t64_entry_start);
    entry.end_address = image_le16(image, at + t64_entry_end);
    entry.data_offset = static_cast<std::uint32_t>(image_le16(image, at + t64_entry_data)) |
                        static_cast<std::uint32_t>(image_le16(image, at + t64_entry_data + 2)) << 16;
    // A slot that the image holds whole (all but a cut tape's last) is
    // copied at once: a tape's 65,535 names are read several times over.
    if (image_holds(image, at + t64_entry_name, t64_entry_name_length))
        std::memcpy(entry.name, image.bytes + at + t64_entry_name, t64_entry_name_length);
    else
        for (std::size_t i = 0; i < t64_entry_name_length; ++i)
            entry.name[i] =
                static_cast<std::uint8_t>(image_byte(image, at + t64_entry_name + static_cast<std::int64_t>(i)));
    entry.name_length = t64_entry_name_length;
    while (entry.name_length > 0 && (entry.name[entry.name_length - 1] == ' ' ||
                                     entry.name[entry.name_length - 1] == petscii_shifted_space))
        --entry.name_length;
    return entry;
}
