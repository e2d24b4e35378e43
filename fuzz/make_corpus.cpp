// Writes the seed corpus for the fuzz targets from the test fixtures: one
// file of each kind under each name tail and mode, disk images at full size.
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures.h"
#include "fuzz_input.h"
#include "petscii_art.h"
#include "worked_examples.h"

static int written = 0;

static void write_seed(const std::string &folder, const Bytes &bytes)
{
    const std::string path = folder + "/seed-" + std::to_string(written++);
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

static Bytes with_selector(std::uint8_t selector, const std::string &address, const Bytes &image)
{
    Bytes seed{selector};
    if (selector / fuzz_name_count % 3 == RUN_FROM_ADDRESS) {
        seed.insert(seed.end(), address.begin(), address.end());
        seed.push_back(0);
    }
    seed.insert(seed.end(), image.begin(), image.end());
    return seed;
}

static std::vector<Bytes> fixtures()
{
    std::vector<Bytes> all = {worked_machine_code(), worked_basic_program(), worked_tape(), worked_tune(),
                              worked_container()};
    for (int tracks : {35, 40})
        for (bool errors : {false, true})
            all.push_back(worked_disk(tracks, errors));
    return all;
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fputs("usage: make_corpus petpeek-folder d64-folder basic-folder\n", stderr);
        return 1;
    }
    const std::vector<Bytes> all = fixtures();
    for (const Bytes &image : all) {
        // Disk-sized seeds only where they reach the disk lister: listing a
        // whole disk as code, line by line, would slow every run down.
        if (image.size() > 100000) {
            write_seed(argv[1], with_selector(0, "", image));
            continue;
        }
        for (int name = 0; name < fuzz_name_count; ++name)
            write_seed(argv[1], with_selector(static_cast<std::uint8_t>(name), "", image));
        write_seed(argv[1], with_selector(static_cast<std::uint8_t>(4 + fuzz_name_count * RUN_FORCE), "", image));
        write_seed(argv[1], with_selector(static_cast<std::uint8_t>(4 + fuzz_name_count * RUN_FROM_ADDRESS),
                                          "0xC000", image));
    }
    // The disk target takes a geometry and form byte and then track 18.
    const std::size_t track_18 = D64Builder().block_start(18, 0);
    const auto write_disk_seed = [&](int selector, const Bytes &image) {
        Bytes seed{static_cast<std::uint8_t>(selector)};
        seed.insert(seed.end(), image.begin() + static_cast<long>(track_18),
                    image.begin() + static_cast<long>(track_18 + 19 * 256));
        write_seed(argv[2], seed);
    };
    for (int geometry = 0; geometry < 8; ++geometry) {
        D64Builder disk;
        disk.header("TEST DISK", "01", "2A")
            .link(18, 1, 18, 4)
            .entry(18, 1, 0, 0x82, "HELLO", 5)
            .entry(18, 4, 0, 0xC2, "GAME", 120)
            .link(18, 4, 18, 1);
        write_disk_seed(geometry, disk.bytes);
    }
    write_disk_seed(4, art_disk());
    // The BASIC target takes a program without its load address.
    for (const Bytes &program : {worked_basic_program(), art_program()})
        write_seed(argv[3], Bytes(program.begin() + 2, program.end()));
    return 0;
}
