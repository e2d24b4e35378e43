// The containers whose files petpeek-show, the page and the catalogue read,
// one row each: how a file is recognised as one, how its files are read
// and how its directory is listed. A new container is a row here.
#include "contents/image_contents.h"

#include <cstdio>
#include <cstring>

#include "cbm/file_type_name.h"
#include "cbm/petscii.h"
#include "disk/disk_listing.h"
#include "disk/geos_file.h"
#include "formats/c64_picture.h"
#include "viewers/d64_lister.h"
#include "viewers/t64_lister.h"

namespace {

// A disk image: by its name's tail and exact size, as its drive's row of
// disk_geometries gives them.
bool names_disk(const char *name)
{
    return is_disk_name(name);
}

bool recognise_disk_image(const char *name, const FileImage &image, FileNature &nature)
{
    return recognise_disk(name, image.size, nature.format);
}

void read_disk(ImageContents &contents)
{
    read_disk_files(contents, contents.image);
}

// A 1541 disk of 35 or 40 tracks, which petpeek lists itself: its lister
// in the C64 view; any other, the disk reader's directory and those of its
// sub-directories.
void list_disk(const ReportOutput &out, const ImageContents &contents)
{
    if (contents.nature.kind == KIND_D64)
        list_d64_directory(out, contents.image, VIEW_C64);
    else
        write_disk_directories(out, contents.disk);
}

// A T64 tape: by petpeek's detection, its tail and signature.
bool names_t64(const char *name)
{
    char tail[4];
    file_name_tail(name, tail);
    return std::strcmp(tail, "t64") == 0;
}

bool recognise_t64(const char *, const FileImage &, FileNature &nature)
{
    return nature.kind == KIND_T64;
}

void read_t64(ImageContents &contents)
{
    std::vector<TapeFile> tape = read_tape(contents.image);
    contents.files.reserve(tape.size());
    static const HeldState states[] = { /* ORDER TAPEHOLDING */
        HELD_READ, HELD_OUTSIDE, HELD_OVER_BUDGET};
    for (TapeFile &entry : tape) {
        HeldFile file{};
        std::memcpy(file.name, entry.name, sizeof file.name);
        file.name_length = entry.name_length;
        file.type = entry.file_type;
        file.type_name = file_type_name(entry.file_type);
        file.blocks = -1;
        file.state = states[entry.holding];
        file.bytes = std::move(entry.bytes);
        // Past the budget it keeps no bytes, and its report is that line.
        if (entry.end_disagrees && file.state == HELD_READ) {
            char note[160];
            std::snprintf(note, sizeof note, "its end address $%04x does not fit the tape: %zu bytes read, up to %s",
                          entry.end_address, file.bytes.size() - 2,
                          entry.to_tape_end ? "the tape's end" : "the next entry's data");
            file.notes.push_back(note);
        }
        contents.files.push_back(std::move(file));
    }
}

void list_t64(const ReportOutput &out, const ImageContents &contents)
{
    list_t64_directory(out, contents.image);
}

// One row a container: whether a name says a file may be one; whether
// the file is one (nature has petpeek's kind of it, and takes the drive);
// reading its files into contents; its directory, as petpeek-show lists it.
struct ContainerRow {
    bool (*names)(const char *name);
    bool (*recognise)(const char *name, const FileImage &image, FileNature &nature);
    void (*read)(ImageContents &contents);
    void (*list)(const ReportOutput &out, const ImageContents &contents);
};

const ContainerRow container_rows[] = { /* ORDER CONTAINER */
    {names_disk, recognise_disk_image, read_disk, list_disk}, // CONTAINER_DISK
    {names_t64, recognise_t64, read_t64, list_t64},          // CONTAINER_T64
};
static_assert(sizeof container_rows / sizeof container_rows[0] == container_count);

} // namespace

void read_disk_files(ImageContents &contents, const FileImage &sectors)
{
    contents.is_disk = true;
    contents.disk = read_directory(contents.nature.format, sectors);
    const DiskDirectory &disk = contents.disk;
    contents.files.reserve(disk.entries.size());
    for (std::size_t i = 0; i < disk.entries.size(); ++i) {
        const DiskEntry &entry = disk.entries[i];
        HeldFile file{};
        std::memcpy(file.name, entry.name, sizeof file.name);
        file.name_length = entry.name_length;
        if (entry.partition >= 0) {
            const DiskEntry &part = disk.entries[static_cast<std::size_t>(entry.partition)];
            file.in_partition = true;
            std::memcpy(file.partition_name, part.name, sizeof file.partition_name);
            file.partition_name_length = part.name_length;
        }
        file.type = entry.type;
        file.type_name = entry_type_name(disk, entry);
        file.record_length = entry.record_length;
        file.blocks = entry.blocks;
        file.state = has_data(entry) ? HELD_READ : HELD_NO_FILE;
        file.only_when_asked = is_del(entry);
        file.geos = is_geos_file(disk, i);
        file.entry = i;
        contents.files.push_back(std::move(file));
    }
}

FileNature recognise_file(const char *name, const FileImage &image)
{
    FileNature nature{detect_file_kind(name, image), false, CONTAINER_DISK, DISK_D64_35};
    for (int c = 0; c < container_count; ++c) {
        if (container_rows[c].recognise(name, image, nature)) {
            nature.holds_files = true;
            nature.container = static_cast<ContainerKind>(c);
            return nature;
        }
    }
    return nature;
}

bool names_container(const char *name)
{
    for (const ContainerRow &row : container_rows)
        if (row.names(name))
            return true;
    return false;
}

bool has_bytes(const HeldFile &file)
{
    return file.state == HELD_READ || file.state == HELD_OVER_BUDGET;
}

bool in_whole_report(const HeldFile &file)
{
    return has_bytes(file) && !file.only_when_asked;
}

bool open_contents(const FileImage &image, const FileNature &nature, ImageContents &contents)
{
    if (!nature.holds_files)
        return false;
    contents = ImageContents{};
    contents.nature = nature;
    contents.image = image;
    container_rows[nature.container].read(contents);
    return true;
}

bool open_contents(const char *name, const FileImage &image, ImageContents &contents)
{
    return open_contents(image, recognise_file(name, image), contents);
}

FileBytes held_file_bytes(const ImageContents &contents, const HeldFile &file)
{
    if (contents.is_disk)
        return read_file(contents.disk, file.entry);
    return FileBytes{file.bytes, ChainStop{CHAIN_WHOLE, 0, 0, 0}};
}

HeldKind held_kind(const std::uint8_t *name, unsigned name_length, std::uint8_t type, const FileImage &bytes)
{
    // By the low bits of the type byte: DEL, SEQ, PRG, USR, REL.
    switch (type & 0x07) {
    case 1: return {READ_AS_SEQ, KIND_MACHINE_CODE};
    case 3: return {READ_AS_USR, KIND_MACHINE_CODE};
    case 4: return {READ_AS_REL, KIND_MACHINE_CODE};
    default: break;
    }
    // A PRG that loads at $0801 is detected as BASIC; anything else gets
    // petpeek's detection, and what it takes for code may be a picture.
    const std::string detected = held_detection_name(name, name_length);
    const FileKind kind = detect_file_kind(detected.c_str(), bytes);
    if (C64Picture picture; kind == KIND_MACHINE_CODE && read_c64_picture(detected.c_str(), bytes, picture))
        return {READ_AS_PICTURE, KIND_MACHINE_CODE};
    return {READ_AS_PROGRAM, kind};
}

// Detection wants a name of three characters.
std::string held_detection_name(const std::uint8_t *name, unsigned name_length)
{
    std::string detected;
    for (unsigned i = 0; i < name_length; ++i)
        detected += petscii_text_char(name[i], true);
    if (detected.size() < 3)
        detected += ".prg";
    return detected;
}

HeldKind held_kind(const HeldFile &file, const FileImage &bytes)
{
    return held_kind(file.name, file.name_length, file.type, bytes);
}

void write_contents_directory(const ReportOutput &out, const ImageContents &contents)
{
    container_rows[contents.nature.container].list(out, contents);
    flush_step(out);
}
