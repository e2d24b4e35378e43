// Reads a Lynx archive's directory and the span of each file's data,
// never outside the image: every number in it is text that may say anything.
#include "formats/lynx.h"

#include <algorithm>
#include <cstring>

#include "cbm/petscii.h"

// The BASIC stub's lines, followed as LOAD links them: a line ends at its
// first zero byte from its sixth on, within 255 bytes; a link whose high
// byte is zero ends the program. Returns the offset after that link, or
// -1 when the image ends first.
static std::int64_t stub_end(const FileImage &image)
{
    std::int64_t line = lynx_stub_start;
    while (image_holds(image, line, 2)) {
        if (image.bytes[line + 1] == 0)
            return line + 2;
        const std::int64_t reach = std::min<std::int64_t>(line + 256, image.size);
        std::int64_t zero = line + 5;
        while (zero < reach && image.bytes[zero] != 0)
            ++zero;
        if (zero >= reach)
            return -1;
        line = zero + 1;
    }
    return -1;
}

// One line of the directory: from start up to its carriage return, which
// must come before limit.
struct DirectoryLine {
    std::int64_t start;
    std::int64_t end; // the carriage return's offset, or -1 for none
};

static DirectoryLine read_line(const FileImage &image, std::int64_t start, std::int64_t limit)
{
    const std::int64_t stop = std::min<std::int64_t>(limit, image.size);
    for (std::int64_t at = start; at < stop; ++at) {
        if (image.bytes[at] == lynx_line_end)
            return DirectoryLine{start, at};
    }
    return DirectoryLine{start, -1};
}

static bool is_blank(std::uint8_t byte)
{
    return byte == ' ';
}

// A number with blanks before and after it, leading zeros allowed; false
// for anything else or one above lynx_largest_number.
static bool read_number(const FileImage &image, std::int64_t start, std::int64_t end, unsigned &value)
{
    while (start < end && is_blank(image.bytes[start]))
        ++start;
    while (end > start && is_blank(image.bytes[end - 1]))
        --end;
    if (start == end)
        return false;
    value = 0;
    for (std::int64_t at = start; at < end; ++at) {
        const std::uint8_t byte = image.bytes[at];
        if (byte < '0' || byte > '9')
            return false;
        value = value * 10 + (byte - '0');
        if (value > lynx_largest_number)
            return false;
    }
    return true;
}

// The first line: the directory's blocks, then the signature. Returns the
// offset of its carriage return, or -1 when the line is none.
static std::int64_t read_signature_line(const FileImage &image, std::int64_t start, LynxArchive &archive)
{
    const DirectoryLine line = read_line(image, start, image.size);
    if (line.end < 0)
        return -1;
    std::int64_t at = line.start;
    while (at < line.end && is_blank(image.bytes[at]))
        ++at;
    const std::int64_t digits = at;
    while (at < line.end && image.bytes[at] >= '0' && image.bytes[at] <= '9')
        ++at;
    unsigned blocks;
    if (at == digits || !read_number(image, digits, at, blocks))
        return -1;
    while (at < line.end && is_blank(image.bytes[at]))
        ++at;
    const std::uint8_t *rest = image.bytes + at;
    const std::size_t length = static_cast<std::size_t>(line.end - at);
    bool holds = false;
    for (std::size_t i = 0; !holds && i + lynx_signature_length <= length; ++i)
        holds = std::memcmp(rest + i, lynx_signature, lynx_signature_length) == 0;
    if (!holds)
        return -1;
    archive.directory_blocks = blocks;
    archive.signature = rest;
    archive.signature_length = length;
    while (archive.signature_length > 0 && is_blank(rest[archive.signature_length - 1]))
        --archive.signature_length;
    return line.end;
}

// Where the directory starts: after the stub, and after the carriage
// return that ends the stub's last byte. -1 for an image that is no Lynx.
static std::int64_t directory_start(const FileImage &image)
{
    std::int64_t start = stub_end(image);
    if (start < 0)
        return -1;
    if (image_holds(image, start, 1) && image.bytes[start] == lynx_line_end)
        ++start;
    return start;
}

bool has_lynx_signature(const FileImage &image)
{
    const std::int64_t start = directory_start(image);
    LynxArchive archive{};
    return start >= 0 && read_signature_line(image, start, archive) >= 0;
}

static bool type_of_letter(const FileImage &image, const DirectoryLine &line, std::uint8_t &type)
{
    static const char letters[] = "DSPUR"; // by the 1541's type: DEL, SEQ, PRG, USR, REL
    std::int64_t start = line.start;
    std::int64_t end = line.end;
    while (start < end && is_blank(image.bytes[start]))
        ++start;
    while (end > start && is_blank(image.bytes[end - 1]))
        --end;
    if (end - start != 1)
        return false;
    const char *found = std::strchr(letters, image.bytes[start]);
    if (!found || *found == '\0')
        return false;
    type = static_cast<std::uint8_t>(0x80 | (found - letters));
    return true;
}

// A REL file's side sectors among its blocks: one for each 120 data
// blocks, so that of t blocks, ceil(t / 121) are side sectors.
static unsigned side_sectors(unsigned blocks)
{
    return (blocks + lynx_blocks_per_side_sector) / (lynx_blocks_per_side_sector + 1);
}

// The span of one entry's data, from where its blocks start; the last
// entry's blocks may end where the archive does.
static void place_data(const FileImage &image, LynxEntry &entry, std::int64_t start)
{
    const bool rel = (entry.type & 0x07) == 4;
    const unsigned side = rel ? side_sectors(entry.blocks) : 0;
    const unsigned data_blocks = entry.blocks - side;
    entry.offset = start + static_cast<std::int64_t>(side) * lynx_block_size;
    const std::int64_t room = static_cast<std::int64_t>(data_blocks) * lynx_block_size;
    const bool count_fits = entry.last_block_count >= 2 && entry.last_block_count <= lynx_block_size + 1;
    if (entry.last_block_count < 0)
        entry.note = LYNX_LAST_COUNT_MISSING;
    else if (!count_fits && data_blocks > 0)
        entry.note = LYNX_LAST_COUNT_WRONG;
    // Without a count that fits, what the data holds: all of its blocks,
    // or for the last file, up to the archive's end.
    entry.expected_size = data_blocks == 0 ? 0
                          : count_fits     ? room - lynx_block_size + (entry.last_block_count - 1)
                                           : room;
    const std::int64_t held = std::max<std::int64_t>(0, std::min<std::int64_t>(image.size - entry.offset, room));
    if (entry.expected_size > 0 && entry.offset >= image.size) {
        entry.note = LYNX_DATA_OUTSIDE;
        entry.size = 0;
        return;
    }
    entry.size = std::min(entry.expected_size, held);
    // The last file's blocks may stop where its data does; any other's
    // are whole in an archive that goes on after them.
    if (entry.note == LYNX_DATA_WHOLE && entry.size < entry.expected_size)
        entry.note = LYNX_DATA_CUT;
}

LynxArchive parse_lynx(const FileImage &image)
{
    LynxArchive archive{};
    archive.fault = LYNX_DIRECTORY_WHOLE;
    archive.directory_offset = directory_start(image);
    if (archive.directory_offset < 0)
        return archive;
    std::int64_t at = read_signature_line(image, archive.directory_offset, archive);
    if (at < 0)
        return archive;
    // The directory's own lines end where its blocks do; a block count
    // too small for the lines read so far leaves them to the image's end.
    const std::int64_t data_start = static_cast<std::int64_t>(archive.directory_blocks) * lynx_block_size;
    const std::int64_t limit = data_start > at ? data_start : image.size;
    if (data_start > image.size) {
        archive.fault = LYNX_BLOCKS_PAST_END;
        return archive;
    }
    DirectoryLine line = read_line(image, at + 1, limit);
    if (line.end < 0 || !read_number(image, line.start, line.end, archive.file_count)) {
        archive.fault = LYNX_COUNT_DAMAGED;
        return archive;
    }
    at = line.end;
    std::int64_t next_data = std::max(data_start, at + 1);
    for (unsigned index = 0; index < archive.file_count; ++index) {
        const bool last = index + 1 == archive.file_count;
        LynxEntry entry{};
        entry.note = LYNX_DATA_WHOLE;
        line = read_line(image, at + 1, limit);
        if (line.end < 0) {
            archive.fault = LYNX_DIRECTORY_ENDS_EARLY;
            break;
        }
        entry.name_length = static_cast<unsigned>(std::min<std::int64_t>(line.end - line.start, lynx_name_length));
        std::memcpy(entry.name, image.bytes + line.start, entry.name_length);
        while (entry.name_length > 0 && entry.name[entry.name_length - 1] == petscii_shifted_space)
            --entry.name_length;
        DirectoryLine blocks = read_line(image, line.end + 1, limit);
        DirectoryLine type = blocks.end < 0 ? blocks : read_line(image, blocks.end + 1, limit);
        if (type.end < 0) {
            archive.fault = LYNX_ENTRY_CUT;
            break;
        }
        if (!read_number(image, blocks.start, blocks.end, entry.blocks) ||
            !type_of_letter(image, type, entry.type)) {
            archive.fault = LYNX_ENTRY_DAMAGED;
            break;
        }
        at = type.end;
        if ((entry.type & 0x07) == 4) {
            line = read_line(image, at + 1, limit);
            if (line.end < 0) {
                archive.fault = LYNX_ENTRY_CUT;
                break;
            }
            if (!read_number(image, line.start, line.end, entry.record_length)) {
                archive.fault = LYNX_ENTRY_DAMAGED;
                break;
            }
            at = line.end;
        }
        // The last block's count: old archives leave it out of the last
        // entry, and the directory's fill or the data follows instead.
        line = read_line(image, at + 1, limit);
        unsigned count;
        if (line.end >= 0 && read_number(image, line.start, line.end, count)) {
            entry.last_block_count = static_cast<int>(count);
            at = line.end;
        } else if (last) {
            entry.last_block_count = -1;
        } else {
            archive.fault = line.end < 0 ? LYNX_ENTRY_CUT : LYNX_ENTRY_DAMAGED;
            break;
        }
        place_data(image, entry, next_data);
        next_data += static_cast<std::int64_t>(entry.blocks) * lynx_block_size;
        archive.entries.push_back(entry);
    }
    return archive;
}
