// Summarises a PSID header. Its words are big-endian, unlike the rest of
// the C64 formats; its texts are stored fields, often in Latin-1.
#include "viewers/psid_header.h"

#include <cstdio>

#include "cbm/display_form.h"
#include "formats/psid.h"

static void print_text(const char *label, const PsidText &text)
{
    std::fputs(label, stdout);
    write_stored_text(text.bytes, text.length);
    std::putchar('\n');
}

void show_psid_header(const FileImage &image)
{
    const PsidHeader header = parse_psid_header(image);
    print_text("Name:       ", header.name);
    print_text("Author:     ", header.author);
    print_text("Copyright:  ", header.released);
    std::printf("\n%-6s %-7s %-5s %-5s\n", "Songs", "Default", "Init", "Play");
    std::printf("==========================\n");
    std::printf("%-6u ", header.songs);
    std::printf("%-7u ", header.start_song);
    std::printf("$%04x ", header.init_address);
    std::printf("$%04x\n", header.play_address);
}
