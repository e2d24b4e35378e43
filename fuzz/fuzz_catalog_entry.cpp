// libFuzzer target for the catalogue's reading of one file, as update reads
// each: its records, within the file's memory budget (entries_of_bytes).
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/catalog_entry.h"
#include "disk/disk_geometry.h"
#include "fuzz_catalog_input.h"

static_assert(fuzz_catalog_disks == DISK_D82 + 1);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const unsigned pick = data[0] % fuzz_catalog_name_count;
    const std::string name = fuzz_catalog_names[pick];
    std::vector<std::string> refused;
    if (pick >= fuzz_catalog_disks) {
        // An empty file is never read: update passes it over.
        entries_of_bytes(name, name, data + 1, size - 1, &refused);
        return 0;
    }
    const DiskFormat format = static_cast<DiskFormat>(pick);
    // Blanked again for each input rather than made anew: a disk of a
    // megabyte, mapped and unmapped on every run, would take most of its time.
    static std::vector<std::uint8_t> images[fuzz_catalog_disks];
    std::vector<std::uint8_t> &image = images[pick];
    image.assign(static_cast<std::size_t>(disk_size(format, false)), 0);
    const std::size_t blocks = static_cast<std::size_t>(disk_blocks(format));
    for (std::size_t at = 1; at + fuzz_catalog_patch <= size; at += fuzz_catalog_patch) {
        const std::size_t block = (data[at] | data[at + 1] << 8) % blocks;
        image[block * 256 + data[at + 2]] = data[at + 3];
    }
    entries_of_bytes(name, name, image.data(), image.size(), &refused);
    return 0;
}
