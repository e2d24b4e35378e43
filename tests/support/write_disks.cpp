// Writes disks built from compact descriptions, one for each drive that an
// independent extractor reads and one of GEOS files, for the tests that
// check the bytes of their files against it.
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures.h"

static Bytes pattern(std::size_t count, unsigned step)
{
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::uint8_t>(i * step + i / 251);
    return out;
}

// The same three files on each drive: a BASIC program, a text and a
// program of several sectors whose chain crosses tracks backwards.
static Bytes disk_of(Drive drive, int directory_track, int directory_sector, int far_track)
{
    D64Builder disk(drive);
    disk.header("BUILT DISK", "BT", drive == Drive::D81 ? "3D" : "2A");
    disk.put(disk.header_track, 0, 0, {static_cast<std::uint8_t>(directory_track),
                                        static_cast<std::uint8_t>(directory_sector)});
    const Bytes basic = hex("01 08 0B 08 0A 00 99 20 22 48 49 22 00 00 00");
    const Bytes text = text_bytes("HELLO\rWORLD\r");
    const Bytes code = pattern(1000, 7);
    disk.entry(directory_track, directory_sector, 0, 0x82, "BASIC", 1)
        .start(directory_track, directory_sector, 0, 1, 0)
        .chain({{1, 0}}, basic)
        .entry(directory_track, directory_sector, 1, 0x81, "TEXT", 1)
        .start(directory_track, directory_sector, 1, 2, 3)
        .chain({{2, 3}}, text)
        .entry(directory_track, directory_sector, 2, 0x82, "CODE", 4)
        .start(directory_track, directory_sector, 2, far_track, 1)
        .chain({{far_track, 1}, {3, 0}, {far_track - 1, 2}, {4, 4}}, code);
    disk.link(directory_track, directory_sector, 0, 255);
    return disk.bytes;
}

// A GEOS disk: a sequential application and a VLIR document of three
// slots, the second empty, for the test of the Convert form.
static Bytes geos_disk()
{
    std::vector<std::string> icon(21, "#.#.#.#.#.#.#.#.#.#.#.#.");
    icon[0] = icon[20] = std::string(24, '#');
    const GeosInfo application{icon, 0x83, 6, 0, "Built App   V1.0", "Petpeek Tests", "", "An application"};
    const GeosInfo document{icon, 0x83, 7, 1, "Built Doc   V2.0", "", "Built App   V1.0", "A document\rof records"};
    Bytes index = hex("00 FF 14 02 00 FF 14 03");
    index.resize(256, 0);
    D64Builder disk(35);
    disk.header("GEOS DISK", "GD", "2A")
        .link(18, 0, 18, 1)
        .link(18, 1, 0, 255)
        .entry(18, 1, 0, 0x83, "APPLICATION", 4)
        .start(18, 1, 0, 19, 1)
        .geos(18, 1, 0, 19, 0, 0, 6)
        .put(18, 1, 0x19, hex("58 08 13 0D 23"))
        .put(19, 0, 0, geos_info_block(application))
        .chain({{19, 1}, {19, 2}, {19, 3}}, pattern(600, 5))
        .entry(18, 1, 1, 0x83, "DOCUMENT", 5)
        .start(18, 1, 1, 20, 0)
        .geos(18, 1, 1, 20, 1, 1, 7)
        .put(18, 1, 32 + 0x19, hex("59 01 02 03 04"))
        .put(20, 0, 0, index)
        .put(20, 1, 0, geos_info_block(document))
        .chain({{20, 2}}, pattern(20, 3))
        .chain({{20, 3}, {20, 4}}, pattern(300, 11));
    return disk.bytes;
}

// Directory art as demo disks hold it: entries that LOAD one program (and
// one whose chain joins another's on its second sector), beside an empty
// text, whose only sector says 00 01.
static Bytes art_disk()
{
    D64Builder disk;
    disk.header("ART DISK", "AR", "2A").put(18, 0, 0, {18, 1}).link(18, 1, 0, 255);
    const Bytes code = pattern(600, 5);
    disk.entry(18, 1, 0, 0x82, "SHOW", 3).start(18, 1, 0, 17, 0).chain({{17, 0}, {17, 1}, {17, 2}}, code);
    for (int slot = 1; slot <= 3; ++slot)
        disk.entry(18, 1, slot, 0x82, "ART" + std::to_string(slot), 3).start(18, 1, slot, 17, 0);
    disk.entry(18, 1, 4, 0x82, "JOIN", 3).start(18, 1, 4, 19, 0).put(19, 0, 0, {17, 1});
    disk.put(19, 0, 2, pattern(254, 3));
    disk.entry(18, 1, 5, 0x81, "EMPTY", 1).start(18, 1, 5, 20, 0).put(20, 0, 0, {0, 1});
    return disk.bytes;
}

// A Lynx archive of the disks' three files, a REL file of three records
// and a C128 program: built.lnx, and the same bytes as a PRG of its own
// and as a PRG on a 1541 disk beside a BASIC program.
static Bytes lynx_of_files()
{
    Bytes records = text_bytes("ADA 9700\r");
    records.resize(3 * 100, 0);
    return lynx_archive({{"BASIC", 'P', hex("01 08 0B 08 0A 00 99 20 22 48 49 22 00 00 00")},
                         {"TEXT", 'S', text_bytes("HELLO\rWORLD\r")},
                         {"CODE", 'P', pattern(1000, 7)},
                         {"SCORES", 'R', records, 100},
                         {"C128", 'P', hex("01 1C 0B 1C 0A 00 FE 02 20 31 35 00 00 00")}});
}

static Bytes lynx_disk()
{
    const Bytes archive = lynx_of_files();
    std::vector<std::pair<int, int>> sectors;
    for (int i = 0; static_cast<std::size_t>(i) * 254 < archive.size(); ++i)
        sectors.push_back({1, i});
    D64Builder disk;
    disk.header("LYNX DISK", "LX", "2A");
    disk.entry(18, 1, 0, 0x82, "HELLO", 1)
        .start(18, 1, 0, 2, 0)
        .chain({{2, 0}}, hex("01 08 0B 08 0A 00 99 20 22 48 49 22 00 00 00"))
        .entry(18, 1, 1, 0x82, "ARCHIVE", static_cast<unsigned>(sectors.size()))
        .start(18, 1, 1, 1, 0)
        .chain(sectors, archive);
    disk.link(18, 1, 0, 255);
    return disk.bytes;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: write_disks FOLDER\n", stderr);
        return 1;
    }
    const struct {
        const char *name;
        Bytes bytes;
    } disks[] = {
        {"built.d64", disk_of(Drive::D64_35, 18, 1, 35)},
        // The same disks as the GCR of their tracks: a G64, a NIB, a G71.
        {"built.g64", g64_image(gcr_tracks(disk_of(Drive::D64_35, 18, 1, 35), Drive::D64_35))},
        {"built.nib", nib_image(gcr_tracks(disk_of(Drive::D64_35, 18, 1, 35), Drive::D64_35))},
        {"built.g71", g64_image(gcr_tracks(disk_of(Drive::D71, 18, 1, 70), Drive::D71), true)},
        {"built.d71", disk_of(Drive::D71, 18, 1, 70)},
        {"built.d81", disk_of(Drive::D81, 40, 3, 80)},
        {"geos.d64", geos_disk()},
        {"art.d64", art_disk()},
        {"built.lnx", lynx_of_files()},
        {"lynx.prg", lynx_of_files()},
        {"lynx.d64", lynx_disk()},
    };
    for (const auto &disk : disks) {
        const std::string path = std::string(argv[1]) + "/" + disk.name;
        std::FILE *file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(disk.bytes.data(), 1, disk.bytes.size(), file) != disk.bytes.size() ||
            std::fclose(file) != 0) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
