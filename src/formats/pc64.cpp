// Reads a PC64 container's header, never outside the image.
#include "formats/pc64.h"

#include <cstring>

bool has_pc64_signature(const FileImage &image)
{
    return image_holds(image, 0, pc64_signature_length) &&
           std::memcmp(image.bytes, pc64_signature, pc64_signature_length) == 0;
}

Pc64Container parse_pc64(const FileImage &image)
{
    Pc64Container container{};
    for (; container.name_length < pc64_name_window; ++container.name_length) {
        const std::int64_t at = pc64_name + static_cast<std::int64_t>(container.name_length);
        if (!image_holds(image, at, 1) || image.bytes[at] == 0)
            break;
        container.name[container.name_length] = image.bytes[at];
    }
    container.load_address =
        image_holds(image, pc64_data, 2) ? static_cast<std::int64_t>(image_le16(image, pc64_data)) : -1;
    return container;
}
