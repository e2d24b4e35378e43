// libFuzzer target for the disk reader: the first byte picks a drive (and
// error bytes) or a tape; the rest patches a blank disk, four bytes a patch
// (block, offset, value), so that short inputs reach directories and
// chains anywhere on it; a tape is the bytes themselves, or a short
// description of a tape of up to 65,535 entries (fuzz_tape.h).
#include <vector>

#include "disk/disk_image.h"
#include "disk/disk_listing.h"
#include "disk/geos_file.h"
#include "fuzz_tape.h"
#include "show/show_disk.h"
#include "show/show_geos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned pick = data[0] % 16;
    if (pick == fuzz_raw_tape_pick) {
        const FileImage tape{data + 1, static_cast<std::int32_t>(size - 1)};
        for (const TapeFile &file : read_tape(tape))
            show_disk_file("x.prg", file.file_type, 0, file.bytes.data(), file.bytes.size());
        return 0;
    }
    if (pick == fuzz_described_tape_pick) {
        // A whole tape, as petpeek-show shows it and the page lists it.
        const std::vector<std::uint8_t> tape = described_tape(data + 1, size - 1);
        int status = 0;
        show_disk_image("x.t64", tape.data(), tape.size(), status);
        std::vector<ListedFile> files;
        list_image_files("x.t64", tape.data(), tape.size(), files);
        return 0;
    }
    const DiskFormat format = static_cast<DiskFormat>(pick % (DISK_D82 + 1));
    const bool error_bytes = pick / (DISK_D82 + 1) == 1 && disk_size(format, true) != 0;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(disk_size(format, error_bytes)), 0);
    const std::size_t blocks = static_cast<std::size_t>(disk_blocks(format));
    for (std::size_t at = 1; at + 4 <= size; at += 4) {
        const std::size_t block = (data[at] | data[at + 1] << 8) % blocks;
        image[block * 256 + data[at + 2]] = data[at + 3];
        // Past the track data, the same patch sets the block's error byte.
        if (error_bytes && (data[at + 2] & 1))
            image[blocks * 256 + block] = data[at + 3];
    }
    const DiskDirectory disk = read_directory(format, FileImage{image.data(), static_cast<std::int32_t>(image.size())});
    write_disk_directory(disk, -1);
    for (std::size_t i = 0; i < disk.entries.size(); ++i) {
        if (is_subdirectory(disk, disk.entries[i]))
            write_disk_directory(disk, static_cast<int>(i));
        if (!has_data(disk.entries[i]))
            continue;
        const FileBytes file = read_file(disk, i);
        show_disk_file("x", disk.entries[i].type, disk.entries[i].record_length, file.bytes.data(), file.bytes.size());
        chain_fault_text(file.stop);
        // A GEOS file's info block, records and Convert form.
        const GeosFile geos = read_geos_file(disk, i);
        if (geos.is_geos) {
            show_geos_file(geos);
            std::vector<std::uint8_t> form;
            geos_convert_form(geos, form);
        }
    }
    return 0;
}
