// Lists the directory of a T64 tape image. The tape name is a stored
// field, written by tools on other machines; entry names are PETSCII.
#include "viewers/t64_lister.h"

#include <cstdio>

#include "cbm/display_form.h"
#include "cbm/file_type_name.h"

static const std::int64_t count_offset = 36;
static const std::int64_t name_offset = 40;
static const std::int64_t name_length = 24;
static const std::int64_t first_entry = 64;
static const std::int64_t entry_size = 32;

static const char *entry_type_text(unsigned type)
{
    switch (type) {
    case 0: return "Free     ";
    case 1: return "Normal   ";
    case 3: return "Snapshot ";
    default: return "Unknown  ";
    }
}

// The name runs to its first zero byte, its 24th byte or the end of the
// image, whichever comes first.
static void print_tape_name(const FileImage &image)
{
    char name[name_length] = {};
    std::size_t length = 0;
    for (; length < name_length && image_holds(image, name_offset + static_cast<std::int64_t>(length), 1); ++length) {
        const std::uint8_t byte = image.bytes[name_offset + static_cast<std::int64_t>(length)];
        if (byte == 0)
            break;
        name[length] = static_cast<char>(byte);
    }
    std::fputs("Name: \"", stdout);
    write_stored_text(name, length);
    std::fputs("\"\n", stdout);
}

// The name column is 20 wide: the 16 bytes of the name, one column each
// whatever a terminal draws for them, and four blanks.
static void print_entry(const FileImage &image, std::int64_t entry)
{
    write_petscii_text(image.bytes + entry + 16, 16, false);
    std::printf("    %s%-5s$%04x-$%04x\n", entry_type_text(image.bytes[entry]),
                file_type_name(image.bytes[entry + 1]), image_le16(image, entry + 2),
                image_le16(image, entry + 4));
}

void list_t64_directory(const FileImage &image)
{
    print_tape_name(image);
    std::printf("Filename            C64s     1541 Start/End\n"
                "=============================================\n");
    // A header cut short before its count holds no entries.
    const unsigned count = image_holds(image, count_offset, 2) ? image_le16(image, count_offset) : 0;
    if (count == 0) {
        std::printf("No files found.\n");
        return;
    }
    // Slots the count names beyond the end of the image are left out.
    for (unsigned i = 0; i < count; ++i) {
        const std::int64_t entry = first_entry + entry_size * i;
        if (!image_holds(image, entry, entry_size))
            break;
        print_entry(image, entry);
    }
}
