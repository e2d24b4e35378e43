// Lists the directory of a T64 tape image. The tape name is a stored
// field, written by tools on other machines; entry names are PETSCII.
#include "viewers/t64_lister.h"

#include "cbm/report_output.h"
#include "cbm/file_type_name.h"
#include "formats/t64.h"

static const char *entry_type_text(unsigned type)
{
    switch (type) {
    case 0: return "Free     ";
    case 1: return "Normal   ";
    case 3: return "Snapshot ";
    default: return "Unknown  ";
    }
}

// The name column is 20 wide: the 16 bytes of the name, one column each
// whatever a terminal draws for them, and four blanks.
// Built and written as one line: a tape may list 65,535 entries.
static void print_entry(const ReportOutput &out, const T64Entry &entry)
{
    ReportLine line(out);
    add_petscii_text(line, entry.name, t64_entry_name_length, false);
    add_text(line, "    ");
    add_text(line, entry_type_text(entry.kind));
    add_padded(line, file_type_name(entry.file_type), 5);
    add_text(line, "$");
    add_hex(line, entry.start_address, 4);
    add_text(line, "-$");
    add_hex(line, entry.end_address, 4);
    add_text(line, "\n");
    write_line(line);
}

void list_t64_directory(const ReportOutput &out, const FileImage &image)
{
    const T64Header header = parse_t64_header(image);
    write_text(out, "Name: \"");
    write_stored_text(out, header.name, header.name_length);
    write_text(out, "\"\n");
    write_text(out, "Filename            C64s     1541 Start/End\n"
                    "=============================================\n");
    if (header.used_entries == 0) {
        write_text(out, "No files found.\n");
        return;
    }
    // Every slot up to the count, free ones too; those the count names
    // beyond the end of the image are left out.
    for (unsigned slot = 0; slot < header.slots_held; ++slot)
        print_entry(out, parse_t64_entry(image, slot));
}
