// The file-type byte of a 1541 directory entry: bits 0-2 the type, bit 7
// closed, bit 6 locked. Only whole bytes listed here have a name.
#include "cbm/file_type_name.h"

struct FileTypeName {
    std::uint8_t type;
    const char *name;
};

static const FileTypeName file_type_names[] = {
    {0x00, "SCR"}, // scratched entry
    {0x80, "DEL"},
    {0x81, "SEQ"},
    {0x82, "PRG"},
    {0x83, "USR"},
    {0x84, "REL"},
    {0xC0, "DEL<"}, // locked
    {0xC1, "SEQ<"},
    {0xC2, "PRG<"},
    {0xC3, "USR<"},
    {0xC4, "REL<"},
};

const char *file_type_name(std::uint8_t type)
{
    for (const FileTypeName &entry : file_type_names)
        if (entry.type == type)
            return entry.name;
    return "???";
}
