// libFuzzer target for the disk reader: the first byte picks a drive (and
// error bytes) or a tape; the rest patches a blank disk, four bytes a patch
// (block, offset, value), so that short inputs reach directories and
// chains anywhere on it; a tape is the bytes themselves (a T64's, and a
// TAP's or CRT's by its signature), or a short description of a tape of
// up to 65,535 entries (fuzz_tape.h).
#include <vector>

#include "disk/disk_image.h"
#include "disk/disk_listing.h"
#include "disk/geos_file.h"
#include "fuzz_show_image.h"
#include "fuzz_tape.h"
#include "quiet_output.h"
#include "show/show_held_file.h"
#include "show/show_geos.h"

// The blank image of a drive, with or without error bytes, kept from run to
// run and blank again after each: a fresh one costs a run more in page
// faults than all its reading.
static std::vector<std::uint8_t> &blank_image(DiskFormat format, bool error_bytes)
{
    static std::vector<std::uint8_t> images[2 * (DISK_D82 + 1)];
    std::vector<std::uint8_t> &image = images[2 * format + (error_bytes ? 1 : 0)];
    if (image.empty())
        image.assign(static_cast<std::size_t>(disk_size(format, error_bytes)), 0);
    return image;
}

// Each patch of the input, as the image's byte it sets (and, with error
// bytes, the block's error byte for an odd offset) and the value.
template <typename Set>
static void each_patch(const std::uint8_t *data, std::size_t size, std::size_t blocks, bool error_bytes, Set set)
{
    for (std::size_t at = 1; at + 4 <= size; at += 4) {
        const std::size_t block = (data[at] | data[at + 1] << 8) % blocks;
        set(block * 256 + data[at + 2], data[at + 3]);
        // Past the track data, the same patch sets the block's error byte.
        if (error_bytes && (data[at + 2] & 1))
            set(blocks * 256 + block, data[at + 3]);
    }
}

// A file of that type, named X.PRG, for its report by its kind.
static HeldFile fuzz_held_file(std::uint8_t type, unsigned record_length)
{
    HeldFile file{};
    const char name[] = "X.PRG";
    file.name_length = sizeof name - 1;
    file.partition = -1;
    for (unsigned i = 0; i < file.name_length; ++i)
        file.name[i] = static_cast<std::uint8_t>(name[i]);
    file.type = type;
    file.record_length = record_length;
    return file;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const ReportOutput out = quiet_output();
    if (size == 0)
        return 0;
    const unsigned pick = data[0] % 16;
    if (pick == fuzz_raw_tape_pick) {
        const FileImage tape{data + 1, static_cast<std::int32_t>(size - 1)};
        for (const TapeFile &file : read_tape(tape)) {
            const std::vector<std::uint8_t> bytes =
                file.holding == TAPE_READ ? tape_file_bytes(tape, file.start_address, file.offset, file.length)
                                          : std::vector<std::uint8_t>{};
            show_held_file(out, fuzz_held_file(file.file_type, 0), bytes.data(), bytes.size(), false);
        }
        // The same bytes as a TAP's pulses or a CRT's packets, where they
        // start with either's signature: the whole report, each file's too.
        std::size_t reported = 0;
        fuzz_show_image(out, "x.bin", data + 1, size - 1, reported);
        return 0;
    }
    if (pick == fuzz_described_tape_pick) {
        const std::vector<std::uint8_t> tape = described_tape(data + 1, size - 1);
        std::size_t reported = 0;
        fuzz_show_image(out, "x.t64", tape.data(), tape.size(), reported);
        return 0;
    }
    const DiskFormat format = static_cast<DiskFormat>(pick % (DISK_D82 + 1));
    const bool error_bytes = pick / (DISK_D82 + 1) == 1 && disk_size(format, true) != 0;
    std::vector<std::uint8_t> &image = blank_image(format, error_bytes);
    const std::size_t blocks = static_cast<std::size_t>(disk_blocks(format));
    each_patch(data, size, blocks, error_bytes, [&](std::size_t at, std::uint8_t value) { image[at] = value; });
    const DiskDirectory disk = read_directory(format, FileImage{image.data(), static_cast<std::int32_t>(image.size())});
    write_disk_directory(out, disk, -1);
    for (std::size_t i = 0; i < disk.entries.size(); ++i) {
        if (is_subdirectory(disk, disk.entries[i]))
            write_disk_directory(out, disk, static_cast<int>(i));
        if (!has_data(disk.entries[i]))
            continue;
        const FileBytes file = read_file(disk, i);
        show_held_file(out, fuzz_held_file(disk.entries[i].type, disk.entries[i].record_length), file.bytes.data(),
                       file.bytes.size(), false);
        chain_fault_text(file.stop);
        // A GEOS file's info block, records and Convert form.
        const GeosFile geos = read_geos_file(disk, i);
        if (geos.is_geos) {
            show_geos_file(out, geos);
            std::vector<std::uint8_t> form;
            geos_convert_form(geos, form);
        }
    }
    each_patch(data, size, blocks, error_bytes, [&](std::size_t at, std::uint8_t) { image[at] = 0; });
    return 0;
}
