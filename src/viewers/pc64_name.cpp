// Shows the C64 name that a PC64 container (.p00, .s00, ...) stores at
// offset 8, up to its first zero byte or the end of the file.
#include "viewers/pc64_name.h"

#include <cstdio>

#include "cbm/display_form.h"

static const std::int32_t name_offset = 8;

void show_pc64_name(const FileImage &image)
{
    // At most 255 bytes of the name are shown.
    std::int32_t length = 0;
    while (length < 255 && name_offset + length < image.size && image.bytes[name_offset + length] != 0)
        ++length;
    if (length > 0)
        write_petscii_text(image.bytes + name_offset, static_cast<std::size_t>(length), false);
    std::putchar('\n');
}
