// Reads a PSID header, never outside the image; its words are built
// big-endian, byte by byte.
#include "formats/psid.h"

#include <cstring>

static bool starts_with(const FileImage &image, const char *signature)
{
    return image_holds(image, 0, psid_signature_length) &&
           std::memcmp(image.bytes, signature, psid_signature_length) == 0;
}

bool has_psid_signature(const FileImage &image)
{
    return starts_with(image, psid_signature) || starts_with(image, rsid_signature);
}

static PsidText text_at(const FileImage &image, std::int64_t offset)
{
    PsidText text{};
    for (; text.length < psid_text_length; ++text.length) {
        const unsigned byte = image_byte(image, offset + static_cast<std::int64_t>(text.length));
        if (byte == 0)
            break;
        text.bytes[text.length] = static_cast<char>(byte);
    }
    return text;
}

PsidHeader parse_psid_header(const FileImage &image)
{
    PsidHeader header{};
    header.name = text_at(image, psid_name);
    header.author = text_at(image, psid_author);
    header.released = text_at(image, psid_released);
    header.songs = image_be16(image, psid_songs);
    header.start_song = image_be16(image, psid_start_song);
    header.init_address = image_be16(image, psid_init_address);
    header.play_address = image_be16(image, psid_play_address);
    header.data_offset = image_be16(image, psid_data_offset);
    const unsigned load = image_be16(image, psid_load_address);
    if (load != 0)
        header.load_address = load;
    else if (image_holds(image, header.data_offset, 2))
        header.load_address = image_le16(image, header.data_offset);
    else
        header.load_address = -1;
    return header;
}
