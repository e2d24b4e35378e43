// Shows the C64 name that a PC64 container (.p00, .s00, ...) stores at
// offset 8, up to its first zero byte or the end of the file.
#include "viewers/pc64_name.h"

#include <cstdio>
#include <cstring>

#include "cbm/display_form.h"
#include "cbm/petscii.h"

static const std::int32_t name_offset = 8;

void show_pc64_name(const FileImage &image)
{
    char text[256] = {};
    std::int32_t length = 0;
    while (name_offset + length < image.size && image.bytes[name_offset + length] != 0)
        ++length;
    if (length > 0)
        petscii_to_text(image.bytes + name_offset, text, length, false);
    write_stored_text(text, std::strlen(text));
    std::putchar('\n');
}
