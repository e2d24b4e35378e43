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
static void print_entry(const ReportOutput &out, const T64Entry &entry)
{
    write_petscii_text(out, entry.name, t64_entry_name_length, false);
    write_format(out, "    %s%-5s$%04x-$%04x\n", entry_type_text(entry.kind), file_type_name(entry.file_type),
                entry.start_address, entry.end_address);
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
