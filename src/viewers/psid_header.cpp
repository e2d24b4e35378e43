// Summarises a PSID header. Its words are big-endian, unlike the rest of
// the C64 formats; its texts are stored fields, often in Latin-1.
#include "viewers/psid_header.h"

#include <cstdio>

#include "cbm/display_form.h"

static const std::int64_t text_length = 32;

// Bytes past the end of a short file read as zero, so a cut-off text ends
// at the end of the image and a missing word shows as 0.
static void print_text(const char *label, const FileImage &image, std::int64_t offset)
{
    char text[text_length] = {};
    std::size_t length = 0;
    for (; length < text_length; ++length) {
        const unsigned byte = image_byte(image, offset + static_cast<std::int64_t>(length));
        if (byte == 0)
            break;
        text[length] = static_cast<char>(byte);
    }
    std::fputs(label, stdout);
    write_stored_text(text, length);
    std::putchar('\n');
}

void show_psid_header(const FileImage &image)
{
    print_text("Name:       ", image, 22);
    print_text("Author:     ", image, 54);
    print_text("Copyright:  ", image, 86);
    std::printf("\n%-6s %-7s %-5s %-5s\n", "Songs", "Default", "Init", "Play");
    std::printf("==========================\n");
    std::printf("%-6u ", image_be16(image, 14));
    std::printf("%-7u ", image_be16(image, 16));
    std::printf("$%04x ", image_be16(image, 10));
    std::printf("$%04x\n", image_be16(image, 12));
}
