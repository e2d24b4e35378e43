// Writes one small sample file of each kind petpeek knows into a folder,
// and a disk of directory art, each made here from the file formats, for
// trying the program out.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

static bool write_file(const std::string &path, const Bytes &bytes)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

static void put(Bytes &bytes, std::size_t at, const std::string &text)
{
    std::memcpy(&bytes[at], text.data(), text.size());
}

static void put_le16(Bytes &bytes, std::size_t at, unsigned value)
{
    bytes[at] = static_cast<unsigned char>(value & 0xFF);
    bytes[at + 1] = static_cast<unsigned char>(value >> 8);
}

// Border colour flicker at $C000: a loop that counts X through the border
// colour register, then returns.
static Bytes machine_code()
{
    return {0x00, 0xC0, 0xA2, 0x00, 0x8E, 0x20, 0xD0, 0xE8, 0xD0, 0xFA, 0xA9, 0x0E,
            0x8D, 0x20, 0xD0, 0x60};
}

// 10 PRINT "HELLO, WORLD" / 20 GOTO 10, tokenised and linked from $0801.
static Bytes basic_program()
{
    Bytes file = {0x01, 0x08};
    const std::vector<std::pair<unsigned, Bytes>> lines = {
        {10, {0x99, 0x20, 0x22, 'H', 'E', 'L', 'L', 'O', ',', ' ', 'W', 'O', 'R', 'L', 'D', 0x22}},
        {20, {0x89, 0x20, '1', '0'}},
    };
    unsigned address = 0x0801;
    for (const auto &[number, text] : lines) {
        const unsigned next = address + 5 + static_cast<unsigned>(text.size());
        file.insert(file.end(), {static_cast<unsigned char>(next & 0xFF), static_cast<unsigned char>(next >> 8),
                                 static_cast<unsigned char>(number & 0xFF), static_cast<unsigned char>(number >> 8)});
        file.insert(file.end(), text.begin(), text.end());
        file.push_back(0);
        address = next;
    }
    file.insert(file.end(), {0, 0});
    return file;
}

static std::size_t d64_block(int track, int sector)
{
    int block = 0;
    for (int t = 1; t < track; ++t)
        block += t <= 17 ? 21 : t <= 24 ? 19 : t <= 30 ? 18 : 17;
    return static_cast<std::size_t>(block + sector) * 256;
}

static void d64_entry(Bytes &disk, int slot, unsigned char type, const std::string &name, unsigned blocks)
{
    const std::size_t at = d64_block(18, 1) + static_cast<std::size_t>(slot) * 32;
    disk[at + 2] = type;
    std::memset(&disk[at + 5], 0xA0, 16);
    put(disk, at + 5, name);
    put_le16(disk, at + 30, blocks);
}

// A 35-track disk with its header and one directory block, still empty.
static Bytes blank_disk(const std::string &name, const std::string &id)
{
    Bytes disk(683 * 256, 0);
    const std::size_t header = d64_block(18, 0);
    disk[header] = 18;
    disk[header + 1] = 1;
    disk[header + 2] = 0x41;
    std::memset(&disk[header + 0x90], 0xA0, 0x1B);
    put(disk, header + 0x90, name);
    put(disk, header + 0xA2, id);
    put(disk, header + 0xA5, "2A");
    disk[d64_block(18, 1) + 1] = 0xFF;
    return disk;
}

// The block availability map in the header block that a 1541 would have
// written for the files of the directory: their blocks used from track 1
// on, track 18's header and directory blocks used, the rest free. Each
// track's entry at 4 * track is its count of free sectors, then one bit
// a sector, set when free. So the free count that the C64 reads from it
// is the one that petpeek counts from the entries.
static void write_bam(Bytes &disk)
{
    const std::size_t header = d64_block(18, 0);
    unsigned used = 0;
    for (int slot = 0; slot < 8; ++slot) {
        const std::size_t at = d64_block(18, 1) + static_cast<std::size_t>(slot) * 32;
        if (disk[at + 5] != 0 && disk[at + 2] != 0)
            used += disk[at + 30] | disk[at + 31] << 8;
    }
    for (int track = 1; track <= 35; ++track) {
        const int sectors = track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17;
        int taken = track == 18 ? 2 : static_cast<int>(std::min<unsigned>(used, static_cast<unsigned>(sectors)));
        if (track != 18)
            used -= static_cast<unsigned>(taken);
        const std::size_t at = header + 4 * static_cast<std::size_t>(track);
        disk[at] = static_cast<std::uint8_t>(sectors - taken);
        for (int sector = taken; sector < sectors; ++sector)
            disk[at + 1 + static_cast<std::size_t>(sector / 8)] |= static_cast<std::uint8_t>(1 << (sector % 8));
    }
}

// Four files of several types; only the directory and the BAM are filled in.
static Bytes disk_image()
{
    Bytes disk = blank_disk("SAMPLE DISK", "PP");
    d64_entry(disk, 0, 0x82, "HELLO", 1);
    d64_entry(disk, 1, 0x81, "NOTES", 3);
    d64_entry(disk, 2, 0xC2, "GAME", 42);
    d64_entry(disk, 3, 0x84, "RECORDS", 12);
    write_bam(disk);
    return disk;
}

// Directory art, as demo and game disks draw it with PETSCII graphics in
// their names: a frame (B0, C0, AE ...), suits (C1, D3, D8, DA), the
// pound sign and arrows (5C, 5E, 5F), pi (DE) and blocks. The name's 73
// is "s" in ASCII and a heart on the C64.
static Bytes art_disk_image()
{
    Bytes disk = blank_disk("I\x73 C64", "DA");
    d64_entry(disk, 0, 0x80, "\xB0\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xAE", 0);
    d64_entry(disk, 1, 0x82, "\xDD \xC1\xD3\xD8\xDA  GAMES  \xDD", 120);
    d64_entry(disk, 2, 0x82, "\xDD \x5C\x5E\x5F\xDE   MUSIC \xDD", 35);
    d64_entry(disk, 3, 0x80, "\xDD\xAC\xBB\xBC\xBE\xBF\xB9\xAF\xB7\xB8\xBA\xA8\xA6\xA1\xA2\xDD", 0);
    d64_entry(disk, 4, 0x80, "\xAD\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xC0\xBD", 0);
    write_bam(disk);
    return disk;
}

static Bytes tape_image()
{
    Bytes tape(64 + 2 * 32, 0);
    put(tape, 0, "C64S tape image file");
    put_le16(tape, 32, 0x0101);
    put_le16(tape, 34, 2);
    put_le16(tape, 36, 1);
    std::memset(&tape[40], ' ', 24);
    put(tape, 40, "SAMPLE TAPE");
    tape[64] = 1;
    tape[65] = 0x82;
    put_le16(tape, 66, 0x0801);
    put_le16(tape, 68, 0x0829);
    std::memset(&tape[64 + 16], ' ', 16);
    put(tape, 64 + 16, "HELLO");
    return tape;
}

static Bytes tune_header()
{
    Bytes tune(124, 0);
    put(tune, 0, "PSID");
    tune[5] = 2;    // version 2
    tune[7] = 124;  // data offset
    tune[10] = 0x10; // init $1000
    tune[12] = 0x10; // play $1003
    tune[13] = 0x03;
    tune[15] = 3;   // three songs
    tune[17] = 1;   // start with the first
    put(tune, 22, "Sample Tune");
    put(tune, 54, "The petpeek developers");
    put(tune, 86, "2026 Sample Label");
    return tune;
}

static Bytes pc64_container()
{
    Bytes p00(26, 0);
    put(p00, 0, "C64File");
    put(p00, 8, "HELLO 1");
    const Bytes program = basic_program();
    p00.insert(p00.end(), program.begin(), program.end());
    return p00;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: make_samples folder\n", stderr);
        return 1;
    }
    const std::string folder = argv[1];
    const std::pair<const char *, Bytes> samples[] = {
        {"border.prg", machine_code()}, {"hello.prg", basic_program()}, {"sample.d64", disk_image()},
        {"sample.t64", tape_image()},   {"sample.sid", tune_header()},  {"hello.p00", pc64_container()},
        {"art.d64", art_disk_image()},
    };
    for (const auto &[name, bytes] : samples) {
        if (!write_file(folder + "/" + name, bytes)) {
            std::perror(name);
            return 1;
        }
    }
    return 0;
}
