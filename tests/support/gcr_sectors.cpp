// Writes the sectors that the decoder reads from a G64, G71 or NIB, in the
// layout of a D64 or D71 without error bytes, for a test to compare with
// the disk image that the GCR was written from.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "disk/gcr_disk.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: gcr_sectors FILE > disk\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const FileImage image{bytes.data(), static_cast<std::int32_t>(bytes.size())};
    if (!in || !is_gcr_image(image)) {
        std::fprintf(stderr, "gcr_sectors: %s: no G64, G71 or NIB\n", argv[1]);
        return 1;
    }
    const GcrDisk disk = decode_gcr_image(image);
    const std::size_t sectors = static_cast<std::size_t>(disk_blocks(disk.format)) * disk_block_size;
    return std::fwrite(disk.image.data(), 1, sectors, stdout) == sectors ? 0 : 1;
}
