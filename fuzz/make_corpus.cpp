// Writes the seed corpus for the fuzz targets from the test fixtures: one
// file of each kind under each name tail and mode, disk images at full size.
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures.h"
#include "fuzz_catalog_input.h"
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

// The tape of 65,535 entries that share one data offset, as its
// generator writes it: each entry's data runs to the tape's end, some
// 137 GB for a reader that copies each. (The fuzzer reads the first
// -max_len bytes of it, a bomb still.)
static Bytes shared_offset_tape()
{
    Bytes tape = text_bytes("C64 tape image file");
    tape.resize(32, 0);
    const unsigned entries = 65535;
    for (const unsigned value : {0x200u, 0u, entries}) { // version, slots, entries used
        tape.push_back(static_cast<std::uint8_t>(value & 0xFF));
        tape.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    tape.resize(40, 0);
    const Bytes name = padded("T", 24, ' ');
    tape.insert(tape.end(), name.begin(), name.end());
    for (unsigned i = 0; i < entries; ++i) {
        const Bytes entry = hex("01 82 01 08 00 08 00 00 40 00 00 00 00 00 00 00");
        tape.insert(tape.end(), entry.begin(), entry.end());
        char number[8];
        std::snprintf(number, sizeof number, "S%05u", i);
        const Bytes entry_name = padded(number, 16, ' ');
        tape.insert(tape.end(), entry_name.begin(), entry_name.end());
    }
    return tape;
}

// A seed of the catalogue's target: a file's bytes behind its name's
// selector, or a disk as the patches that make it from a blank one.
static void write_catalog_seed(const std::string &folder, unsigned selector, const Bytes &file)
{
    Bytes seed{static_cast<std::uint8_t>(selector)};
    if (selector >= fuzz_catalog_disks) {
        seed.insert(seed.end(), file.begin(), file.end());
    } else {
        for (std::size_t at = 0; at < file.size(); ++at)
            if (file[at] != 0)
                seed.insert(seed.end(), {static_cast<std::uint8_t>(at / 256 & 0xFF),
                                         static_cast<std::uint8_t>(at / 256 >> 8),
                                         static_cast<std::uint8_t>(at % 256), file[at]});
    }
    write_seed(folder, seed);
}

// One file of each kind that the catalogue reads, the disks of each drive
// with a file or a partition on them, and the shared-offset tape.
static void write_catalog_seeds(const std::string &folder)
{
    write_catalog_seed(folder, 10, worked_machine_code());
    write_catalog_seed(folder, 10, worked_basic_program());
    write_catalog_seed(folder, 7, worked_tape());
    write_catalog_seed(folder, 8, worked_tune());
    write_catalog_seed(folder, 9, worked_container());
    write_catalog_seed(folder, 0, worked_disk(35, false));
    write_catalog_seed(folder, 1, worked_disk(40, false));
    // A 1581 disk with a program, and a partition holding another.
    D64Builder d81(Drive::D81);
    d81.header("MAIN", "AB", "3D")
        .entry(40, 3, 0, 0x82, "HELLO", 1)
        .start(40, 3, 0, 1, 0)
        .chain({{1, 0}}, hex("00 C0 60"))
        .entry(40, 3, 1, 0x85, "PART", 120)
        .start(40, 3, 1, 41, 0)
        .header_at(41, "INNER", "CD", "3D")
        .entry(41, 3, 0, 0x82, "GAME", 1)
        .start(41, 3, 0, 42, 0)
        .chain({{42, 0}}, hex("00 C0 EA 60"));
    write_catalog_seed(folder, 4, d81.bytes);
    for (const auto &[selector, drive] : {std::pair{3u, Drive::D71}, std::pair{5u, Drive::D80}, std::pair{6u, Drive::D82}}) {
        D64Builder disk(drive);
        disk.header("DISK", "ID", "2A");
        write_catalog_seed(folder, selector, disk.bytes);
    }
    write_catalog_seed(folder, 7, shared_offset_tape());
}

int main(int argc, char **argv)
{
    if (argc != 4 && argc != 5) {
        std::fputs("usage: make_corpus petpeek-folder d64-folder basic-folder [catalog-entry-folder]\n", stderr);
        return 1;
    }
    if (argc == 5)
        write_catalog_seeds(argv[4]);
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
