// Writes the seed corpus for the fuzz targets from the test fixtures: one
// file of each kind under each name tail and mode, disk images at full size;
// and the regression inputs, each a hostile file that once exhausted
// memory or time, run once each before the fuzzing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#ifdef PETPEEK_ARCHIVES
#include <archive.h>
#include <archive_entry.h>
#endif

#include "disk/disk_geometry.h"
#include "fixtures.h"
#include "fuzz_catalog_input.h"
#include "fuzz_input.h"
#include "fuzz_tape.h"
#include "hostile_containers.h"
#include "tap_encoder.h"
#include "petscii_art.h"
#include "worked_examples.h"

static int written = 0;

static void write_named(const std::string &path, const Bytes &bytes)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

static void write_seed(const std::string &folder, const Bytes &bytes)
{
    write_named(folder + "/seed-" + std::to_string(written++), bytes);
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

// The disk target's input for a disk image: the drive's pick, then one
// patch for each byte that is not zero.
static Bytes disk_patches(DiskFormat format, const Bytes &image)
{
    Bytes input{static_cast<std::uint8_t>(format)};
    const std::size_t blocks = static_cast<std::size_t>(disk_blocks(format));
    for (std::size_t at = 0; at < blocks * 256; ++at)
        if (image[at] != 0)
            input.insert(input.end(), {static_cast<std::uint8_t>(at / 256 & 0xFF), static_cast<std::uint8_t>(at / 256 >> 8),
                                       static_cast<std::uint8_t>(at % 256), image[at]});
    return input;
}

// The disk target's input for a described tape.
static Bytes described(const TapeDescription &tape, const Bytes &after = {})
{
    Bytes input{static_cast<std::uint8_t>(fuzz_described_tape_pick)};
    const Bytes description = tape_description(tape, after);
    input.insert(input.end(), description.begin(), description.end());
    return input;
}

// A tape of count entries, from a slot holding: in use, its file type,
// start and end address, the offset of its data and its name; each entry's
// offset step bytes past the one before it (the first's past offset).
static TapeDescription tape_of(unsigned slots, unsigned count, int step, std::uint8_t file_type, unsigned start,
                               unsigned end, std::uint32_t offset, const std::string &name)
{
    TapeDescription tape{slots, count, {}, Bytes(count, static_cast<std::uint8_t>(step & 0xFF))};
    const Bytes slot = {1, file_type, static_cast<std::uint8_t>(start & 0xFF), static_cast<std::uint8_t>(start >> 8),
                        static_cast<std::uint8_t>(end & 0xFF), static_cast<std::uint8_t>(end >> 8), 0, 0,
                        static_cast<std::uint8_t>(offset & 0xFF), static_cast<std::uint8_t>(offset >> 8 & 0xFF),
                        static_cast<std::uint8_t>(offset >> 16 & 0xFF), static_cast<std::uint8_t>(offset >> 24)};
    std::copy(slot.begin(), slot.end(), tape.entry);
    const Bytes shown = padded(name, 16, ' ');
    std::copy(shown.begin(), shown.end(), tape.entry + 16);
    return tape;
}

// Two hostile tapes of 65,535 entries that once exhausted memory or time,
// each entry ending before it starts, so that each reads on: all from one
// offset, 64, in the directory, so that each read to the tape's end; and
// each from an offset of its own, one byte apart from 64 on, which a loop
// over every pair of entries took seconds to order.
static const TapeDescription shared_offsets = tape_of(0, 65535, 0, 0x82, 0x0801, 0x0800, 64, "S");
static const TapeDescription distinct_offsets = tape_of(0, 65535, 1, 0x82, 0x0801, 0x0800, 63, "S");

// A 1581 disk whose directory is full of partitions laid out as
// sub-directories (three tracks from track 1), each reached by its own
// entry, that all share one directory chain: their first directory block
// links to a chain of count blocks from track 41 on, eight entries each.
static Bytes shared_partitions(int partitions, int count)
{
    D64Builder disk(Drive::D81);
    disk.header("SHARED", "01", "3D");
    for (int i = 0; i < partitions; ++i) {
        const int sector = 3 + i / 8, slot = i % 8;
        if (slot == 0 && i + 8 < partitions)
            disk.link(40, sector, 40, sector + 1);
        disk.put(40, sector, static_cast<std::size_t>(slot * 32 + 2), {0x85, 1, 0});
        disk.put(40, sector, static_cast<std::size_t>(slot * 32 + 5), padded("P", 16, 0xA0));
        disk.put(40, sector, static_cast<std::size_t>(slot * 32 + 0x1E), {120, 0});
    }
    disk.link(1, 3, 41, 0);
    for (int block = 0; block < count; ++block) {
        const int track = 41 + block / 40, sector = block % 40;
        if (block + 1 < count)
            disk.link(track, sector, 41 + (block + 1) / 40, (block + 1) % 40);
        for (int slot = 0; slot < 8; ++slot) {
            disk.put(track, sector, static_cast<std::size_t>(slot * 32 + 2), {0x81});
            disk.put(track, sector, static_cast<std::size_t>(slot * 32 + 5), text_bytes("F"));
        }
    }
    return disk.bytes;
}

// A 1581 disk of a program, a partition laid out as a sub-directory with
// a program of its own, and a partition that is none (not whole tracks).
static Bytes disk_with_partitions()
{
    D64Builder disk(Drive::D81);
    disk.header("PARTS", "01", "3D")
        .entry(40, 3, 0, 0x82, "HELLO", 1)
        .start(40, 3, 0, 1, 0)
        .chain({{1, 0}}, worked_basic_program())
        .entry(40, 3, 1, 0x85, "PART", 120)
        .start(40, 3, 1, 41, 0)
        .header_at(41, "PART", "02", "3D")
        .entry(41, 3, 0, 0x82, "INNER", 1)
        .start(41, 3, 0, 42, 0)
        .chain({{42, 0}}, worked_machine_code())
        .entry(40, 3, 2, 0x85, "ODD", 50)
        .start(40, 3, 2, 60, 0);
    return disk.bytes;
}

#ifdef PETPEEK_ARCHIVES
// A zip of files, each under its name, deflated as libarchive writes one;
// make_corpus fails when it cannot be written.
static Bytes zip_of(const std::vector<std::pair<std::string, Bytes>> &files)
{
    std::size_t room = 1 << 16;
    for (const auto &file : files)
        room += file.second.size() + 1024;
    Bytes out(room);
    std::size_t used = 0;
    archive *writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_open_memory(writer, out.data(), out.size(), &used);
    for (const auto &[name, bytes] : files) {
        archive_entry *header = archive_entry_new();
        archive_entry_set_pathname(header, name.c_str());
        archive_entry_set_filetype(header, AE_IFREG);
        archive_entry_set_perm(header, 0644);
        archive_entry_set_size(header, static_cast<la_int64_t>(bytes.size()));
        archive_write_header(writer, header);
        archive_write_data(writer, bytes.data(), bytes.size());
        archive_entry_free(header);
    }
    const bool closed = archive_write_close(writer) == ARCHIVE_OK;
    archive_write_free(writer);
    if (!closed) {
        std::fputs("make_corpus: the zip of tapes could not be written\n", stderr);
        std::exit(1);
    }
    out.resize(used);
    // The archive target's selector byte for a zip.
    out.insert(out.begin(), 0);
    return out;
}

// A zip of count tapes of entries entries each from an offset of its own.
static Bytes zip_of_slow_tapes(int count, unsigned entries)
{
    TapeDescription tape = distinct_offsets;
    tape.used = entries;
    tape.steps.resize(entries);
    const Bytes description = tape_description(tape, {});
    const Bytes bytes = described_tape(description.data(), description.size());
    std::vector<std::pair<std::string, Bytes>> files;
    for (int i = 0; i < count; ++i)
        files.push_back({"slow" + std::to_string(i) + ".t64", bytes});
    return zip_of(files);
}
#endif

// The seeds that lead the disk and archive targets to tapes of many
// entries, D81 partitions and sub-directories, and the regression inputs
// (folder/disk_image, folder/archive) that once exhausted memory or time.
static void write_disk_seeds(const std::string &disk_image, const std::string &archive, const std::string &regressions)
{
    const Bytes tape = worked_tape();
    write_named(disk_image + "/tape-raw", [&] {
        Bytes input{static_cast<std::uint8_t>(fuzz_raw_tape_pick)};
        input.insert(input.end(), tape.begin(), tape.end());
        return input;
    }());
    // A TAP of the worked program as the ROM saves it, and a cartridge of
    // two chips, CBM80 in the first: raw bytes, by their signatures.
    const Bytes data = worked_basic_program();
    const Bytes program(data.begin() + 2, data.end());
    TapEncoder tap;
    tap.program(1, "PROGRAM", 0x0801, program).pilot(300);
    CrtBuilder cart("SEED", 19, 0, 1);
    cart.chip(0, 0, 0x8000, rom_bank(0x100, 0xEA, {{0, hex("09 80 09 80 C3 C2 CD 38 30")}}))
        .chip(0, 1, 0x8000, Bytes(0x40, 0x60));
    const std::pair<const char *, Bytes> raw_seeds[] = {{"/tap-raw", tap.image()}, {"/crt-raw", cart.bytes}};
    for (const auto &[seed, bytes] : raw_seeds) {
        Bytes input{static_cast<std::uint8_t>(fuzz_raw_tape_pick)};
        input.insert(input.end(), bytes.begin(), bytes.end());
        write_named(disk_image + seed, input);
    }
    Bytes after;
    for (int i = 0; i < 3; ++i)
        after.insert(after.end(), program.begin(), program.end());
    // Three programs one after the other; 64 entries of one offset; 64
    // of offsets in no order (steps of 7 and -5 in turn); entries whose
    // data lies inside the directory or past the tape.
    write_named(disk_image + "/tape-three",
                described(tape_of(3, 3, static_cast<int>(program.size()), 0x82, 0x0801,
                                  0x0801 + static_cast<unsigned>(program.size()),
                                  64 + 3 * 32 - static_cast<std::uint32_t>(program.size()), "PROGRAM"),
                          after));
    write_named(disk_image + "/tape-shared-offset", described(tape_of(0, 64, 0, 0x82, 0x0801, 0x0800, 64, "S")));
    TapeDescription any_order = tape_of(0, 64, 7, 0x82, 0x0801, 0x0900, 64, "S");
    for (std::size_t i = 1; i < any_order.steps.size(); i += 2)
        any_order.steps[i] = 0xFB;
    write_named(disk_image + "/tape-any-order", described(any_order));
    write_named(disk_image + "/tape-outside", described(tape_of(4, 4, 100, 0x82, 0x0801, 0x0900, 0, "S")));
    write_named(disk_image + "/d81-partitions", disk_patches(DISK_D81, disk_with_partitions()));
    write_named(disk_image + "/d81-shared-partitions", disk_patches(DISK_D81, shared_partitions(8, 2)));
    write_named(regressions + "/disk_image/t64-shared-offsets", described(shared_offsets));
    write_named(regressions + "/disk_image/t64-distinct-offsets", described(distinct_offsets));
    write_named(regressions + "/disk_image/d81-shared-partitions", disk_patches(DISK_D81, shared_partitions(296, 1600)));
    // The hostile TAPs, CRTs and Lynx archives, raw bytes as the tape pick
    // takes them, each reached by its signature.
    const std::pair<const char *, Bytes> hostile[] = {
        {"/disk_image/tap-short-pulses", tap_of_short_pulses(4u << 20)},
        {"/disk_image/tap-random-pulses", tap_of_random_pulses(4u << 20)},
        {"/disk_image/tap-tiny-blocks", tap_of_tiny_blocks(5000)},
        {"/disk_image/crt-tiny-chips", crt_of_tiny_chips(10000)},
        {"/disk_image/crt-chip-at-ffff", crt_of_chip_at_ffff()},
        {"/disk_image/lynx-empty-files", lynx_of_empty_files(65535)},
        {"/disk_image/lynx-files-claiming-all", lynx_of_files_claiming_all(5000, 400)},
    };
    for (const auto &[name, bytes] : hostile) {
        Bytes input{static_cast<std::uint8_t>(fuzz_raw_tape_pick)};
        input.insert(input.end(), bytes.begin(), bytes.end());
        write_named(regressions + name, input);
    }
#ifdef PETPEEK_ARCHIVES
    write_named(archive + "/zip-of-tapes", zip_of_slow_tapes(2, 50));
    write_named(regressions + "/archive/zip-of-slow-tapes", zip_of_slow_tapes(3, 16384));
#else
    (void)archive;
#endif
}

// The catalogue target's input: a file's bytes behind its name's
// selector, or a disk as the disk target takes it (the drive's pick, the
// selector, then the patches that make it from a blank one).
static Bytes catalog_input(unsigned selector, const Bytes &file)
{
    Bytes input{static_cast<std::uint8_t>(selector)};
    input.insert(input.end(), file.begin(), file.end());
    return input;
}

// The catalogue target's seeds: a file of each kind it reads, a disk of
// each drive (a 1581 with partitions among them); and its regression
// inputs (folder/catalog_entry), the disk target's bombs as files.
static void write_catalog_seeds(const std::string &catalog_entry, const std::string &regressions)
{
    // Selectors of fuzz_catalog_names: x.t64, x.sid, x.p00, x.prg.
    write_named(catalog_entry + "/code", catalog_input(10, worked_machine_code()));
    write_named(catalog_entry + "/basic", catalog_input(10, worked_basic_program()));
    write_named(catalog_entry + "/tape", catalog_input(7, worked_tape()));
    write_named(catalog_entry + "/tune", catalog_input(8, worked_tune()));
    write_named(catalog_entry + "/pc64", catalog_input(9, worked_container()));
    write_named(catalog_entry + "/d64", disk_patches(DISK_D64_35, worked_disk(35, false)));
    write_named(catalog_entry + "/d64-40", disk_patches(DISK_D64_40, worked_disk(40, false)));
    write_named(catalog_entry + "/d81-partitions", disk_patches(DISK_D81, disk_with_partitions()));
    const auto blank = [](Drive drive) { return D64Builder(drive).header("DISK", "ID", "2A").bytes; };
    write_named(catalog_entry + "/d71", disk_patches(DISK_D71, blank(Drive::D71)));
    write_named(catalog_entry + "/d80", disk_patches(DISK_D80, blank(Drive::D80)));
    write_named(catalog_entry + "/d82", disk_patches(DISK_D82, blank(Drive::D82)));
    const auto tape = [](const TapeDescription &description) {
        const Bytes bytes = tape_description(description, {});
        return catalog_input(7, described_tape(bytes.data(), bytes.size()));
    };
    write_named(regressions + "/catalog_entry/t64-shared-offsets", tape(shared_offsets));
    write_named(regressions + "/catalog_entry/t64-distinct-offsets", tape(distinct_offsets));
    write_named(regressions + "/catalog_entry/d81-shared-partitions",
                disk_patches(DISK_D81, shared_partitions(296, 1600)));
}

// The GCR target's seeds, behind its pick byte (0 G64, 1 G71, 2 NIB): a
// G64 of two short tracks of three sectors each, one of them damaged, and
// a NIB of one; without their signatures, which the target puts back.
// And its regression inputs (regressions/gcr), the hostile G64s and NIB.
static void write_gcr_seeds(const std::string &gcr, const std::string &regressions)
{
    Bytes blocks(3 * 256);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<Bytes> tracks{gcr_track(1, 3, blocks.data(), "AB"), gcr_track(2, 3, blocks.data(), "AB")};
    tracks[1][5 + gcr_header_span + 20] ^= 0x10;
    const auto seed = [&](std::uint8_t pick, const Bytes &image, std::size_t signature) {
        Bytes input{pick};
        input.insert(input.end(), image.begin() + static_cast<long>(signature), image.end());
        return input;
    };
    write_named(gcr + "/g64", seed(0, g64_image(tracks, false, 1200), 8));
    write_named(gcr + "/g71", seed(1, g64_image(tracks, true, 1200), 8));
    const Bytes nib = nib_image({tracks[0]});
    write_named(gcr + "/nib", seed(2, Bytes(nib.begin(), nib.begin() + 0x1100), 13));
    // The hostile G64s and NIB (regressions/gcr).
    const std::pair<const char *, Bytes> hostile[] = {
        {"/gcr/g64-one-sync-track", seed(0, g64_of_one_sync_track(), 8)},
        {"/gcr/g64-sector-zero-tracks", seed(0, g64_of_sector_zero_tracks(), 8)},
        {"/gcr/g64-overlapping-tracks", seed(0, g64_of_overlapping_tracks(), 8)},
        {"/gcr/g64-track-past-the-file", seed(0, g64_of_track_past_the_file(), 8)},
        {"/gcr/nib-random-bytes", seed(2, nib_of_random_bytes(), 13)},
    };
    for (const auto &[name, bytes] : hostile)
        write_named(regressions + name, bytes);
}

int main(int argc, char **argv)
{
    if (argc != 9) {
        std::fputs("usage: make_corpus petpeek-folder d64-folder basic-folder disk-image-folder archive-folder "
                   "regressions-folder catalog-entry-folder gcr-folder\n",
                   stderr);
        return 1;
    }
    write_gcr_seeds(argv[8], argv[6]);
    write_disk_seeds(argv[4], argv[5], argv[6]);
    write_catalog_seeds(argv[7], argv[6]);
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
