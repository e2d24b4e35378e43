// Lists a Lynx archive's directory from what parse_lynx read: names are
// PETSCII, the signature too, as the C64 program that made it wrote it.
#include "viewers/lynx_lister.h"

#include <cstdio>

#include "cbm/report_output.h"
#include "cbm/file_type_name.h"

// The name column is 20 wide, as a T64's: the 16 bytes that a name may
// have, one column each whatever a terminal draws for them, and four blanks.
static const unsigned name_column = 20;

static void print_entry(const ReportOutput &out, const LynxEntry &entry)
{
    write_petscii_text(out, entry.name, entry.name_length, false);
    write_format(out, "%*s%-5s%6u\n", static_cast<int>(name_column - entry.name_length), "", file_type_name(entry.type),
                entry.blocks);
}

// The line on the directory as a whole, or none.
static void print_fault(const ReportOutput &out, const LynxArchive &archive, std::int64_t archive_size)
{
    const std::size_t held = archive.entries.size();
    switch (archive.fault) {
    case LYNX_DIRECTORY_WHOLE:
        break;
    case LYNX_DIRECTORY_ENDS_EARLY:
        write_format(out, "the directory holds %zu of the %u files it counts\n", held, archive.file_count);
        return;
    case LYNX_ENTRY_CUT:
        write_format(out, "the directory ends inside entry %zu: a line without its carriage return\n", held + 1);
        return;
    case LYNX_ENTRY_DAMAGED:
        write_format(out, "the directory's entry %zu is damaged: a field that is no number or file type\n", held + 1);
        return;
    case LYNX_COUNT_DAMAGED:
        write_format(out, "the directory's count of files is no number\n");
        return;
    case LYNX_BLOCKS_PAST_END:
        write_format(out, "the directory claims %u blocks, more than the archive's %lld bytes\n", archive.directory_blocks,
                    static_cast<long long>(archive_size));
        return;
    }
    // The files' blocks past the archive's end, all in one line: the
    // reports of those cut short say so too, those not in it have none.
    long long blocks = 0;
    std::size_t short_or_outside = 0;
    for (const LynxEntry &entry : archive.entries) {
        blocks += entry.blocks;
        short_or_outside += entry.note == LYNX_DATA_CUT || entry.note == LYNX_DATA_OUTSIDE;
    }
    if (short_or_outside > 0)
        write_format(out, "the directory's files take %lld blocks, more than the archive holds: %zu of them cut short "
                    "or not in it\n",
                    blocks, short_or_outside);
}

void list_lynx_directory(const ReportOutput &out, const LynxArchive &archive, std::int64_t archive_size)
{
    write_text(out, "Lynx: \"");
    write_petscii_text(out, archive.signature, archive.signature_length, false);
    write_text(out, "\"\n");
    write_format(out, "Filename            1541 Blocks\n"
                "===============================\n");
    if (archive.entries.empty() && archive.fault == LYNX_DIRECTORY_WHOLE)
        write_format(out, "No files found.\n");
    for (const LynxEntry &entry : archive.entries) {
        print_entry(out, entry);
        flush_step(out);
    }
    print_fault(out, archive, archive_size);
}

std::string lynx_data_note(const LynxEntry &entry)
{
    char line[160];
    const long long size = entry.size;
    switch (entry.note) {
    case LYNX_DATA_WHOLE:
    case LYNX_DATA_OUTSIDE:
        return "";
    case LYNX_LAST_COUNT_MISSING:
        std::snprintf(line, sizeof line, "the directory gives no byte count for its last block: %lld bytes read, "
                      "what its blocks hold", size);
        break;
    case LYNX_LAST_COUNT_WRONG:
        std::snprintf(line, sizeof line, "its last block's byte count, %d, is none that a block has: %lld bytes "
                      "read, what its blocks hold", entry.last_block_count, size);
        break;
    case LYNX_DATA_CUT:
        std::snprintf(line, sizeof line, "the archive ends inside it: %lld of its %lld bytes read", size,
                      static_cast<long long>(entry.expected_size));
        break;
    }
    return line;
}
