// Writes disks built from compact descriptions, one for each drive that an
// independent extractor reads, for the test that checks the bytes of their
// files against it.
#include <cstdio>
#include <string>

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
        {"built.d71", disk_of(Drive::D71, 18, 1, 70)},
        {"built.d81", disk_of(Drive::D81, 40, 3, 80)},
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
