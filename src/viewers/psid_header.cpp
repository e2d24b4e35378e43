// Summarises a PSID header. Its words are big-endian, unlike the rest of
// the C64 formats; its texts are printed as stored, often in Latin-1.
#include "viewers/psid_header.h"

#include <cstdio>

static const std::int64_t text_length = 32;

// Bytes past the end of a short file read as zero, so a cut-off text ends
// at the end of the image and a missing word shows as 0.
static void print_text(const char *label, const FileImage &image, std::int64_t offset)
{
    char text[text_length + 1] = {};
    for (std::int64_t i = 0; i < text_length; ++i) {
        const unsigned byte = image_byte(image, offset + i);
        if (byte == 0)
            break;
        text[i] = static_cast<char>(byte);
    }
    std::printf("%s%s\n", label, text);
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
