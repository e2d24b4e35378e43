// The containers whose files petpeek-show, the page and the catalogue read,
// one row each: how a file is recognised as one, how its files are read
// and how its directory is listed. A new container is a row here.
#include "contents/image_contents.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cbm/file_type_name.h"
#include "cbm/petscii.h"
#include "disk/disk_listing.h"
#include "disk/gcr_disk.h"
#include "disk/geos_file.h"
#include "disk/tap_listing.h"
#include "disk/tap_loader.h"
#include "formats/crt.h"
#include "formats/c64_picture.h"
#include "formats/g64.h"
#include "formats/lynx.h"
#include "formats/nib.h"
#include "formats/tap.h"
#include "viewers/crt_report.h"
#include "viewers/d64_lister.h"
#include "viewers/lynx_lister.h"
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

// A tape entry's name fits a file's as a disk entry's does.
static_assert(sizeof(TapeFile{}.name) == sizeof(HeldFile{}.name));

// Each tape file becomes an image's file as the reader hands it on, with
// no list of the tape's own in between.
void add_tape_file(void *target, const TapeFile &entry)
{
    static const HeldState states[] = { /* ORDER TAPEHOLDING */
        HELD_READ, HELD_OUTSIDE, HELD_OVER_BUDGET};
    HeldFile file{};
    std::memcpy(file.name, entry.name, sizeof file.name);
    file.name_length = entry.name_length;
    file.partition = -1;
    file.type = entry.file_type;
    file.type_name = file_type_name(entry.file_type);
    file.blocks = -1;
    file.state = states[entry.holding];
    file.entry = entry.slot;
    file.in_image = true;
    file.data_offset = entry.offset;
    file.data_length = entry.length;
    file.start_address = static_cast<std::uint16_t>(entry.start_address);
    static_cast<std::vector<HeldFile> *>(target)->push_back(std::move(file));
}

void read_t64(ImageContents &contents)
{
    contents.files.reserve(parse_t64_header(contents.image).slots_held);
    read_tape_files(contents.image, add_tape_file, &contents.files);
}

// A file whose entry's end address disagreed with the tape was read up to
// the next entry's data or the tape's end: its bytes are not as long as
// the entry says, and the line says where they end. Made again from the
// entry, rather than kept for each of up to 65,535 files.
void write_t64_notes(const ReportOutput &out, const ImageContents &contents, const HeldFile &file)
{
    if (file.state != HELD_READ)
        return;
    const T64Entry entry = parse_t64_entry(contents.image, static_cast<unsigned>(file.entry));
    const std::int64_t read = file.data_length;
    if (read == static_cast<std::int64_t>(entry.end_address) - entry.start_address)
        return;
    const bool to_tape_end = entry.data_offset + read == contents.image.size;
    // Built and written as one piece: a hostile tape has this line for
    // each of its 65,535 files.
    ReportLine line(out);
    add_text(line, "its end address $");
    add_hex(line, entry.end_address, 4);
    add_text(line, " does not fit the tape: ");
    add_decimal(line, static_cast<std::uint64_t>(read));
    add_text(line, to_tape_end ? " bytes read, up to the tape's end\n" : " bytes read, up to the next entry's data\n");
    write_line(line);
}

void list_t64(const ReportOutput &out, const ImageContents &contents)
{
    list_t64_directory(out, contents.image);
}

// A G64 or G71, and a NIB: by the signature, whatever the name; the
// disk that their GCR holds, decoded into sectors that the disk reader
// reads as a D64's or D71's; the directory as that disk's, then the track
// map.
bool has_tail(const char *name, const char *wanted)
{
    char tail[4];
    file_name_tail(name, tail);
    return std::strcmp(tail, wanted) == 0;
}

bool names_g64(const char *name)
{
    return has_tail(name, "g64") || has_tail(name, "g71");
}

bool recognise_g64(const char *, const FileImage &image, FileNature &nature)
{
    // The drive by the signature; a 1541 disk's tracks, 35, 40 or 42, are
    // known once they are decoded.
    nature.format = has_g71_signature(image) ? DISK_D71 : DISK_D64_35;
    return has_g64_signature(image) || has_g71_signature(image);
}

bool names_nib(const char *name)
{
    return has_tail(name, "nib");
}

bool recognise_nib(const char *, const FileImage &image, FileNature &nature)
{
    nature.format = DISK_D64_35;
    return has_nib_signature(image);
}

void read_gcr_disk(ImageContents &contents, GcrDisk gcr)
{
    contents.nature.format = gcr.format;
    contents.after_directory = track_map_lines(gcr);
    contents.sectors = std::move(gcr.image);
    read_disk_files(contents, FileImage{contents.sectors.data(), static_cast<std::int32_t>(contents.sectors.size())});
    // A bad sector is one that the decoder lost, and its line says so.
    contents.disk.from_gcr = true;
}

void read_g64(ImageContents &contents)
{
    read_gcr_disk(contents, decode_g64_disk(parse_g64(contents.image)));
}

void read_nib(ImageContents &contents)
{
    read_gcr_disk(contents, decode_nib_disk(parse_nib(contents.image)));
}

// The decoded disk's directory as its D64's (petpeek's lister, for the
// sizes it knows) or D71's, a blank line, and the track map.
void list_gcr_disk(const ReportOutput &out, const ImageContents &contents)
{
    const FileImage sectors{contents.sectors.data(), static_cast<std::int32_t>(contents.sectors.size())};
    if (contents.nature.format == DISK_D64_35 || contents.nature.format == DISK_D64_40)
        list_d64_directory(out, sectors, VIEW_C64);
    else
        write_disk_directories(out, contents.disk);
    write_text(out, "\n");
    for (const std::string &line : contents.after_directory) {
        write_text(out, line);
        write_text(out, "\n");
    }
}

// A Lynx archive: by its bytes, under any name (a PRG of a disk too, which
// the file's report opens), a ".lnx" as what may be one.
bool names_lynx(const char *name)
{
    return has_tail(name, "lnx");
}

bool recognise_lynx(const char *, const FileImage &image, FileNature &)
{
    return has_lynx_signature(image);
}

void read_lynx(ImageContents &contents)
{
    const LynxArchive archive = parse_lynx(contents.image);
    contents.not_read_whole = archive.fault != LYNX_DIRECTORY_WHOLE;
    contents.files.reserve(archive.entries.size());
    contents.held_notes.reserve(archive.entries.size());
    for (const LynxEntry &entry : archive.entries) {
        HeldFile file{};
        std::memcpy(file.name, entry.name, entry.name_length);
        file.name_length = entry.name_length;
        file.partition = -1;
        file.type = entry.type;
        file.type_name = file_type_name(entry.type);
        file.record_length = entry.record_length;
        file.blocks = entry.blocks;
        file.state = entry.note == LYNX_DATA_OUTSIDE ? HELD_OUTSIDE : entry.size > 0 ? HELD_READ : HELD_NO_FILE;
        // Files never overlap in an archive: all of them together hold no
        // more than its size.
        const std::uint8_t *start = contents.image.bytes + entry.offset;
        if (entry.size > 0)
            file.bytes.assign(start, start + entry.size);
        file.entry = contents.files.size();
        contents.held_notes.push_back(lynx_data_note(entry));
        // A missing or wrong last count loses nothing: the blocks are read.
        if (entry.note == LYNX_DATA_CUT)
            file.fault = lynx_data_note(entry);
        contents.files.push_back(std::move(file));
    }
}

// The directory read again from its text, which is bounded by the
// archive's size: the contents keep the files, not the signature.
void list_lynx(const ReportOutput &out, const ImageContents &contents)
{
    list_lynx_directory(out, parse_lynx(contents.image), contents.image.size);
}

// The lines that the container's reading kept for the file: what a Lynx
// file's last block or the archive's end say, a TAP file's copies and
// addresses, a CRT chip's fields.
void write_kept_notes(const ReportOutput &out, const ImageContents &contents, const HeldFile &file)
{
    const std::string &note = contents.held_notes[file.entry];
    if (!note.empty())
        write_format(out, "%s\n", note.c_str());
}

// Lines as one note, a line end between two.
std::string joined_lines(const std::vector<std::string> &lines)
{
    std::string joined;
    for (const std::string &line : lines)
        joined += (joined.empty() ? "" : "\n") + line;
    return joined;
}

// A TAP tape: by its signature, whatever its name; its files as LOAD
// finds them in its pulses.
bool names_tap(const char *name)
{
    return has_tail(name, "tap");
}

bool recognise_tap(const char *, const FileImage &image, FileNature &)
{
    return has_tap_signature(image);
}

void read_tap_files(ImageContents &contents)
{
    contents.tape = read_tap(contents.image);
    TapContents &tape = contents.tape;
    contents.not_read_whole = tape.files_left_out > 0 || tape.stretches_left_out > 0;
    contents.files.reserve(tape.files.size());
    contents.held_notes.reserve(tape.files.size());
    for (TapFile &entry : tape.files) {
        HeldFile file{};
        std::memcpy(file.name, entry.name, entry.name_length);
        file.name_length = entry.name_length;
        file.partition = -1;
        file.entry = contents.files.size();
        std::vector<std::string> notes;
        file.type = tap_file_type_byte(entry);
        file.type_name = file_type_name(file.type);
        file.blocks = -1;
        file.state = entry.has_data ? HELD_READ : HELD_NO_FILE;
        char note[160];
        const bool program = entry.type == tap_basic_program || entry.type == tap_program;
        if (entry.has_data && entry.type == 0)
            notes.push_back("no header announced these bytes: their first two are taken for their address");
        if (entry.has_data && program && entry.end_address - entry.start_address != entry.bytes.size() - 2 &&
            entry.data.copy[entry.data.used] == COPY_HOLDS) {
            std::snprintf(note, sizeof note, "its end address $%04x does not fit its data: %zu bytes read",
                          entry.end_address, entry.bytes.size() - 2);
            notes.push_back(note);
        }
        // An end address that does not fit, or bytes with no header, lose
        // nothing: the data's copy read whole.
        if (entry.has_data && !tap_data_fault_text(entry).empty()) {
            file.fault = tap_data_fault_text(entry);
            notes.push_back(file.fault);
        }
        contents.held_notes.push_back(joined_lines(notes));
        file.bytes = std::move(entry.bytes);
        contents.files.push_back(std::move(file));
    }
}

// From the reading that read_tap_files kept: the list needs the tape's
// stretches and how each copy read, which the files do not keep.
void list_tap(const ReportOutput &out, const ImageContents &contents)
{
    write_tap_directory(out, contents.tape);
}

// A CRT cartridge: by its signature, whatever its name; its chips are its
// files, each opened when asked for by its number, as code at its load
// address. Its report is the cartridge's own, not each chip's.
bool names_crt(const char *name)
{
    return has_tail(name, "crt");
}

bool recognise_crt(const char *, const FileImage &image, FileNature &)
{
    return crt_machine(image) >= 0;
}

// What a chip's packet says wrongly that leaves its bytes unread or
// unknown: no chip is empty, of no type, past the file or past every
// bank. A packet length that disagrees or an end past $ffff loses none.
const unsigned crt_chip_not_whole = CHIP_FAULT_SIZE_ZERO | CHIP_FAULT_PAST_END | CHIP_FAULT_BANK | CHIP_FAULT_TYPE;

void read_crt_chips(ImageContents &contents)
{
    const Cartridge cartridge = read_cartridge(contents.image);
    contents.not_read_whole = cartridge.chips.no_signature || cartridge.chips.more;
    contents.files.reserve(cartridge.chips.chips.size());
    contents.held_notes.reserve(cartridge.chips.chips.size());
    for (std::size_t i = 0; i < cartridge.chips.chips.size(); ++i) {
        const CrtChip &chip = cartridge.chips.chips[i];
        HeldFile file{};
        // "CHIP 1": at most crt_listed_chips of them, so that it fits a name.
        const std::string name = "CHIP " + std::to_string(i + 1);
        file.name_length = static_cast<unsigned>(name.size());
        std::memcpy(file.name, name.data(), name.size());
        file.type = 0x82;
        file.type_name = crt_chip_type_name(chip.type);
        file.blocks = -1;
        file.state = chip.data_held > 0 ? HELD_READ : HELD_NO_FILE;
        file.partition = -1;
        file.entry = i;
        file.only_when_asked = true;
        const std::vector<std::string> lines = crt_chip_fault_lines(chip);
        contents.held_notes.push_back(joined_lines(lines));
        if (chip.faults & crt_chip_not_whole) {
            // The line of the first fault that loses bytes.
            CrtChip losing = chip;
            losing.faults &= crt_chip_not_whole;
            file.fault = crt_chip_fault_lines(losing).front();
            contents.not_read_whole = true;
        }
        const std::uint8_t *data = contents.image.bytes + chip.data_offset;
        file.bytes.assign(data, data + chip.data_held);
        file.code_address = static_cast<std::int32_t>(chip.load_address);
        contents.files.push_back(std::move(file));
    }
}

void list_crt(const ReportOutput &out, const ImageContents &contents)
{
    show_cartridge(out, contents.image);
}

// One row a container: the name of its kind (nullptr for a disk, named
// by its drive); whether a name says a file may be one; whether the file
// is one (nature has petpeek's kind of it, and takes the drive); reading
// its files into contents; its directory, as petpeek-show lists it; the
// lines before a file's report, or nullptr for none.
struct ContainerRow {
    const char *kind_name;
    // The name of its kind when it holds a 1571's two sides, or nullptr:
    // a G71 is a G64 of the 1571.
    const char *two_sided_kind_name;
    bool (*names)(const char *name);
    bool (*recognise)(const char *name, const FileImage &image, FileNature &nature);
    void (*read)(ImageContents &contents);
    void (*list)(const ReportOutput &out, const ImageContents &contents);
    void (*write_notes)(const ReportOutput &out, const ImageContents &contents, const HeldFile &file);
};

const ContainerRow container_rows[] = { /* ORDER CONTAINER */
    {nullptr, nullptr, names_disk, recognise_disk_image, read_disk, list_disk, nullptr},     // CONTAINER_DISK
    {"t64", nullptr, names_t64, recognise_t64, read_t64, list_t64, write_t64_notes},        // CONTAINER_T64
    {"g64", "g71", names_g64, recognise_g64, read_g64, list_gcr_disk, nullptr},           // CONTAINER_G64
    {"nib", nullptr, names_nib, recognise_nib, read_nib, list_gcr_disk, nullptr},           // CONTAINER_NIB
    {"lnx", nullptr, names_lynx, recognise_lynx, read_lynx, list_lynx, write_kept_notes},    // CONTAINER_LYNX
    {"tap", nullptr, names_tap, recognise_tap, read_tap_files, list_tap, write_kept_notes},  // CONTAINER_TAP
    {"crt", nullptr, names_crt, recognise_crt, read_crt_chips, list_crt, write_kept_notes},  // CONTAINER_CRT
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
        // The files are the entries, one for one.
        file.partition = entry.partition;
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

const char *container_kind_name(const FileNature &nature)
{
    const ContainerRow &row = container_rows[nature.container];
    if (row.two_sided_kind_name && nature.format == DISK_D71)
        return row.two_sided_kind_name;
    return row.kind_name ? row.kind_name : disk_geometries[nature.format].tail;
}

std::string container_kind_names()
{
    // Each once: the 1541's three sizes share one tail.
    std::vector<std::string> added;
    std::string names;
    const auto add = [&](const char *name) {
        for (const std::string &one : added)
            if (one == name)
                return;
        added.push_back(name);
        names += names.empty() ? "" : ", ";
        names += name;
    };
    for (const ContainerRow &row : container_rows) {
        if (row.kind_name) {
            add(row.kind_name);
            if (row.two_sided_kind_name)
                add(row.two_sided_kind_name);
        } else
            for (const DiskGeometry &geometry : disk_geometries)
                add(geometry.tail);
    }
    return names;
}

bool names_container(const char *name)
{
    for (const ContainerRow &row : container_rows)
        if (row.names(name))
            return true;
    return false;
}

// The bytes of a file that stay in the image: none unless it was read.
static std::vector<std::uint8_t> image_file_bytes(const ImageContents &contents, const HeldFile &file)
{
    if (file.state != HELD_READ)
        return {};
    return tape_file_bytes(contents.image, file.start_address, file.data_offset, file.data_length);
}

const HeldFile *partition_of(const ImageContents &contents, const HeldFile &file)
{
    return file.partition >= 0 ? &contents.files[static_cast<std::size_t>(file.partition)] : nullptr;
}

void write_held_notes(const ReportOutput &out, const ImageContents &contents, const HeldFile &file)
{
    if (const auto write = container_rows[contents.nature.container].write_notes)
        write(out, contents, file);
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
    if (file.in_image)
        return FileBytes{image_file_bytes(contents, file), ChainStop{CHAIN_WHOLE, 0, 0, 0}};
    return FileBytes{file.bytes, ChainStop{CHAIN_WHOLE, 0, 0, 0}};
}

std::vector<std::uint8_t> take_held_bytes(const ImageContents &contents, HeldFile &file)
{
    if (contents.is_disk || file.in_image)
        return std::move(held_file_bytes(contents, file).bytes);
    return std::move(file.bytes);
}

std::string held_fault_text(const HeldFile &file, const FileBytes &read)
{
    return read.stop.fault != CHAIN_WHOLE ? chain_fault_text(read.stop) : file.fault;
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
    if (file.code_address >= 0)
        return {READ_AS_CODE, KIND_MACHINE_CODE};
    return held_kind(file.name, file.name_length, file.type, bytes);
}

void write_contents_directory(const ReportOutput &out, const ImageContents &contents)
{
    container_rows[contents.nature.container].list(out, contents);
    flush_step(out);
}
