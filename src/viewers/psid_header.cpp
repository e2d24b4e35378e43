// Summarises a PSID header. Its words are big-endian, unlike the rest of
// the C64 formats; its texts are stored fields, often in Latin-1.
#include "viewers/psid_header.h"

#include "cbm/report_output.h"
#include "formats/psid.h"

static void print_text(const ReportOutput &out, const char *label, const PsidText &text)
{
    write_text(out, label);
    write_stored_text(out, text.bytes, text.length);
    write_text(out, "\n");
}

void show_psid_header(const ReportOutput &out, const FileImage &image)
{
    const PsidHeader header = parse_psid_header(image);
    print_text(out, "Name:       ", header.name);
    print_text(out, "Author:     ", header.author);
    print_text(out, "Copyright:  ", header.released);
    write_format(out, "\n%-6s %-7s %-5s %-5s\n", "Songs", "Default", "Init", "Play");
    write_text(out, "==========================\n");
    write_format(out, "%-6u ", header.songs);
    write_format(out, "%-7u ", header.start_song);
    write_format(out, "$%04x ", header.init_address);
    write_format(out, "$%04x\n", header.play_address);
}
