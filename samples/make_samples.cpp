// Writes one small sample file of each kind petpeek knows into a folder,
// a disk of directory art and a 1581 disk, each made here from the file
// formats, for trying the program out.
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

// Lines of BASIC, tokenised and linked from the start address.
static Bytes basic_lines(unsigned address, const std::vector<std::pair<unsigned, Bytes>> &lines)
{
    Bytes file = {static_cast<unsigned char>(address & 0xFF), static_cast<unsigned char>(address >> 8)};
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

// 10 PRINT "HELLO, WORLD" / 20 GOTO 10, from $0801.
static Bytes basic_program()
{
    return basic_lines(0x0801, {{10, {0x99, 0x20, 0x22, 'H', 'E', 'L', 'L', 'O', ',', ' ', 'W', 'O', 'R', 'L', 'D', 0x22}},
                                {20, {0x89, 0x20, '1', '0'}}});
}

// A C128 program at $1C01, in BASIC 7.0's tokens: 10 GRAPHIC 1,1 /
// 20 CIRCLE 1,160,100,60 / 30 SLEEP 5 (SLEEP is $FE $0B) / 40 GRAPHIC 0.
static Bytes c128_program()
{
    return basic_lines(0x1C01, {{10, {0xDE, ' ', '1', ',', '1'}},
                                {20, {0xE2, ' ', '1', ',', '1', '6', '0', ',', '1', '0', '0', ',', '6', '0'}},
                                {30, {0xFE, 0x0B, ' ', '5'}},
                                {40, {0xDE, ' ', '0'}}});
}

// A Lynx archive, as Peter Schepers' document "LNX (LyNX containers)"
// lays it out: the BASIC stub that says to dissolve it, a carriage
// return, the directory (the blocks it takes and the signature, the file
// count, then each file's name filled with shifted spaces to 16 bytes,
// its blocks, its type letter and its last block's bytes plus one, each
// ended by a carriage return) in one block of 254 bytes, then the files
// in 254-byte blocks, the last one cut where its data ends.
static Bytes lynx_archive()
{
    const struct {
        const char *name;
        char type;
        Bytes data;
    } files[] = {{"HELLO", 'P', basic_program()}, {"C128 CIRCLE", 'P', c128_program()},
                 {"README", 'S', {'A', ' ', 'L', 'Y', 'N', 'X', ' ', 'O', 'F', ' ', 'T', 'H', 'R', 'E', 'E', 0x0D}}};
    const std::string stub_text = "USE LYNX TO DISSOLVE THIS FILE";
    Bytes stub = {0x99, 0x22};
    stub.insert(stub.end(), stub_text.begin(), stub_text.end());
    stub.push_back(0x22);
    Bytes archive = basic_lines(0x0801, {{10, stub}});
    std::string directory = "\r 1  *LYNX XV  BY WILL CORLEY\r 3 \r";
    for (const auto &file : files) {
        std::string name = file.name;
        name.resize(16, '\xA0');
        const std::size_t blocks = (file.data.size() + 253) / 254;
        directory += name + "\r " + std::to_string(blocks) + " \r" + file.type + "\r " +
                     std::to_string((file.data.size() - 1) % 254 + 2) + " \r";
    }
    archive.insert(archive.end(), directory.begin(), directory.end());
    archive.resize(254, 0);
    for (const auto &file : files) {
        if (archive.size() % 254 != 0)
            archive.resize((archive.size() / 254 + 1) * 254, 0);
        archive.insert(archive.end(), file.data.begin(), file.data.end());
    }
    return archive;
}

static int d64_sectors(int track)
{
    return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17;
}

static std::size_t d64_block(int track, int sector)
{
    int block = 0;
    for (int t = 1; t < track; ++t)
        block += d64_sectors(t);
    return static_cast<std::size_t>(block + sector) * 256;
}

// A sector of a disk, and the order of a file's sectors on it.
struct Sector {
    int track;
    int sector;
};
using Chain = std::vector<Sector>;

// A directory entry of a D64 or D81 (the two lay them out alike), at byte
// at of the disk.
static void file_entry(Bytes &disk, std::size_t at, unsigned char type, const std::string &name, Sector first,
                       unsigned blocks)
{
    disk[at + 2] = type;
    disk[at + 3] = static_cast<unsigned char>(first.track);
    disk[at + 4] = static_cast<unsigned char>(first.sector);
    std::memset(&disk[at + 5], 0xA0, 16);
    put(disk, at + 5, name);
    put_le16(disk, at + 30, blocks);
}

// An entry of a 1541 directory's first block, with no chain.
static void d64_entry(Bytes &disk, int slot, unsigned char type, const std::string &name, unsigned blocks)
{
    file_entry(disk, d64_block(18, 1) + static_cast<std::size_t>(slot) * 32, type, name, {0, 0}, blocks);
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
// written for the entries of a directory that holds no chains (the art
// disk's): their blocks counted used from track 1 on, track 18's header and directory blocks used, the rest free. Each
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
        const int sectors = d64_sectors(track);
        int taken = track == 18 ? 2 : static_cast<int>(std::min<unsigned>(used, static_cast<unsigned>(sectors)));
        if (track != 18)
            used -= static_cast<unsigned>(taken);
        const std::size_t at = header + 4 * static_cast<std::size_t>(track);
        disk[at] = static_cast<std::uint8_t>(sectors - taken);
        for (int sector = taken; sector < sectors; ++sector)
            disk[at + 1 + static_cast<std::size_t>(sector / 8)] |= static_cast<std::uint8_t>(1 << (sector % 8));
    }
}

// The blocks a file of size bytes takes: 254 data bytes a block, at least
// one.
static std::size_t chain_blocks(std::size_t size)
{
    return size == 0 ? 1 : (size + 253) / 254;
}

// Writes data into the sectors of chain, each linking to the next; the
// last one's link is track 0 and the index of its last byte used.
static void write_chain(Bytes &disk, std::size_t (*block)(int, int), const Chain &chain, const Bytes &data)
{
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const std::size_t at = block(chain[i].track, chain[i].sector);
        const std::size_t start = i * 254;
        const std::size_t count = std::min<std::size_t>(254, data.size() - start);
        const bool last = i + 1 == chain.size();
        disk[at] = static_cast<unsigned char>(last ? 0 : chain[i + 1].track);
        disk[at + 1] = static_cast<unsigned char>(last ? count + 1 : static_cast<std::size_t>(chain[i + 1].sector));
        std::memcpy(&disk[at + 2], &data[start], count);
    }
}

// The sectors a 1541 takes for its files: each file starts on the track
// nearest the directory track that has room, below it first, and goes on
// ten sectors further round the track (the interleave that lets the drive
// read the next sector without waiting a turn), then to the next track
// away from track 18.
struct D64Allocation {
    bool used[36][21] = {};

    Sector first()
    {
        for (int distance = 1; distance < 18; ++distance)
            for (const int track : {18 - distance, 18 + distance})
                if (track >= 1 && track <= 35)
                    for (int sector = 0; sector < d64_sectors(track); ++sector)
                        if (!used[track][sector])
                            return take({track, sector});
        return {0, 0};
    }

    Sector after(Sector previous)
    {
        for (int track = previous.track; track >= 1 && track <= 35; track += previous.track < 18 ? -1 : 1) {
            const int sectors = d64_sectors(track);
            const int from = track == previous.track ? previous.sector + 10 : 0;
            for (int step = 0; step < sectors; ++step) {
                const int sector = (from + step) % sectors;
                if (!used[track][sector])
                    return take({track, sector});
            }
        }
        return first();
    }

    Chain chain(std::size_t blocks)
    {
        Chain sectors{first()};
        while (sectors.size() < blocks)
            sectors.push_back(after(sectors.back()));
        return sectors;
    }

    Sector take(Sector sector)
    {
        used[sector.track][sector.sector] = true;
        return sector;
    }
};

// Writes a file's chain on a 1541 disk and its entry in directory slot.
static void d64_file(Bytes &disk, D64Allocation &allocation, int slot, unsigned char type, const std::string &name,
                     const Bytes &data)
{
    const Chain chain = allocation.chain(chain_blocks(data.size()));
    write_chain(disk, d64_block, chain, data);
    file_entry(disk, d64_block(18, 1) + static_cast<std::size_t>(slot) * 32, type, name, chain.front(),
               static_cast<unsigned>(chain.size()));
}

// A relative file of one side sector: record_length bytes a record, the
// records one after the other in the data chain, which the side sector
// lists. Its blocks count both, as the 1541 counts them.
static void d64_relative_file(Bytes &disk, D64Allocation &allocation, int slot, const std::string &name,
                              unsigned record_length, const Bytes &records)
{
    Chain data{allocation.first()};
    const Sector side = allocation.after(data.front());
    while (data.size() < chain_blocks(records.size()))
        data.push_back(allocation.after(data.back()));
    write_chain(disk, d64_block, data, records);
    // The side sector: no next one, its number 0, the record length, the
    // side sectors (this one), then each data block's track and sector.
    const std::size_t at = d64_block(side.track, side.sector);
    disk[at] = 0;
    disk[at + 1] = static_cast<unsigned char>(0x10 + 2 * data.size() - 1);
    disk[at + 3] = static_cast<unsigned char>(record_length);
    disk[at + 4] = static_cast<unsigned char>(side.track);
    disk[at + 5] = static_cast<unsigned char>(side.sector);
    for (std::size_t i = 0; i < data.size(); ++i) {
        disk[at + 0x10 + 2 * i] = static_cast<unsigned char>(data[i].track);
        disk[at + 0x11 + 2 * i] = static_cast<unsigned char>(data[i].sector);
    }
    const std::size_t entry = d64_block(18, 1) + static_cast<std::size_t>(slot) * 32;
    file_entry(disk, entry, 0x84, name, data.front(), static_cast<unsigned>(data.size() + 1));
    disk[entry + 0x15] = static_cast<unsigned char>(side.track);
    disk[entry + 0x16] = static_cast<unsigned char>(side.sector);
    disk[entry + 0x17] = static_cast<unsigned char>(record_length);
}

// The BAM of the sectors that allocation took, and of track 18's header
// and directory blocks: each track's free count, then a bit a sector, set
// when free.
static void write_allocation_bam(Bytes &disk, const D64Allocation &allocation)
{
    const std::size_t header = d64_block(18, 0);
    for (int track = 1; track <= 35; ++track) {
        const std::size_t at = header + 4 * static_cast<std::size_t>(track);
        int free_sectors = 0;
        for (int sector = 0; sector < d64_sectors(track); ++sector) {
            if (allocation.used[track][sector] || (track == 18 && sector < 2))
                continue;
            ++free_sectors;
            disk[at + 1 + static_cast<std::size_t>(sector / 8)] |= static_cast<std::uint8_t>(1 << (sector % 8));
        }
        disk[at] = static_cast<std::uint8_t>(free_sectors);
    }
}

// Text as a C64 stores it: capitals are the ASCII bytes, and each line
// ends in a carriage return.
static Bytes petscii_lines(const std::vector<std::string> &lines)
{
    Bytes text;
    for (const std::string &line : lines) {
        text.insert(text.end(), line.begin(), line.end());
        text.push_back(0x0D);
    }
    return text;
}

// Three blocks of notes on what the disk holds, in lines short enough
// for a preview pane of 60 columns, to keep the disk's report short.
static Bytes notes_text()
{
    return petscii_lines({
        "NOTES ON THE SAMPLE DISK: FOUR FILES, EACH IN ITS CHAIN OF",
        "SECTORS, FROM TRACK 17 ON, NEXT TO THE DIRECTORY TRACK.",
        "HELLO IS A BASIC PROGRAM OF TWO LINES THAT PRINTS A",
        "GREETING OVER AND OVER. GAME IS A BASIC LINE, 10 SYS2061,",
        "THAT CALLS THE MACHINE CODE AFTER IT, WHICH FLASHES THE",
        "BORDER; THE REST OF ITS 42 BLOCKS IS THE GAME'S DATA.",
        "RECORDS IS A RELATIVE FILE OF ELEVEN RECORDS OF 254 BYTES,",
        "A NAME AND A SCORE IN EACH. THESE NOTES TAKE THREE BLOCKS,",
        "EACH LINE ENDED BY A CARRIAGE RETURN, AS PRINT# WRITES IT.",
    });
}

// 10 SYS2061, then at 2061 ($080D) the border flicker of machine_code,
// then the game's data: 42 blocks in all.
static Bytes game_program()
{
    Bytes file = {0x01, 0x08, 0x0B, 0x08, 0x0A, 0x00, 0x9E, '2', '0', '6', '1', 0x00, 0x00, 0x00};
    const Bytes code = machine_code();
    file.insert(file.end(), code.begin() + 2, code.end());
    for (std::size_t i = 0; file.size() < 41 * 254 + 100; ++i)
        file.push_back(static_cast<unsigned char>(i * 37 & 0xFF));
    return file;
}

// Eleven records of 254 bytes, a name and a score each, ending in a
// carriage return and filled with zeros.
static Bytes score_records()
{
    const char *const scores[] = {"ADA 9700",  "BRUCE 8850", "CLARA 8200", "DAVID 7640", "EDITH 7010", "FRANK 6300",
                                  "GRACE 5900", "HENRY 5120", "IRIS 4480",  "JACK 3700",  "KATE 2950"};
    Bytes records;
    for (const char *score : scores) {
        Bytes record(254, 0);
        put(record, 0, score);
        record[std::strlen(score)] = 0x0D;
        records.insert(records.end(), record.begin(), record.end());
    }
    return records;
}

// Four files of several types, each in its sector chain, and the BAM that
// marks their sectors used.
static Bytes disk_image()
{
    Bytes disk = blank_disk("SAMPLE DISK", "PP");
    D64Allocation allocation;
    d64_file(disk, allocation, 0, 0x82, "HELLO", basic_program());
    d64_file(disk, allocation, 1, 0x81, "NOTES", notes_text());
    d64_file(disk, allocation, 2, 0xC2, "GAME", game_program());
    d64_relative_file(disk, allocation, 3, "RECORDS", 254, score_records());
    write_allocation_bam(disk, allocation);
    return disk;
}

static std::size_t d81_block(int track, int sector)
{
    return static_cast<std::size_t>((track - 1) * 40 + sector) * 256;
}

// The sectors of a 1581 disk that hold something.
using D81Used = std::vector<std::vector<bool>>;

// A 1581 directory's header, BAM and first directory block at sectors 0
// to 3 of track: the disk's own at track 40, a partition's at its first
// track. Its BAM counts free only the tracks first to last (a partition's
// own), less the sectors in used and the four at track.
static void d81_directory(Bytes &disk, int track, const std::string &name, const std::string &id, int first,
                          int last, const D81Used &used)
{
    const std::size_t header = d81_block(track, 0);
    disk[header] = static_cast<unsigned char>(track);
    disk[header + 1] = 3;
    disk[header + 2] = 'D';
    std::memset(&disk[header + 4], 0xA0, 0x19);
    put(disk, header + 4, name);
    put(disk, header + 0x16, id);
    put(disk, header + 0x19, "3D");
    // Two BAM blocks, tracks 1 to 40 and 41 to 80, each with the DOS
    // version, the ID and the verify flag, then six bytes a track: its
    // free count and a bit a sector, set when free.
    for (int half = 0; half < 2; ++half) {
        const std::size_t bam = d81_block(track, 1 + half);
        disk[bam] = static_cast<unsigned char>(half == 0 ? track : 0);
        disk[bam + 1] = static_cast<unsigned char>(half == 0 ? 2 : 0xFF);
        disk[bam + 2] = 'D';
        disk[bam + 3] = 0xBB;
        put(disk, bam + 4, id);
        disk[bam + 6] = 0xC0;
        for (int t = 1 + 40 * half; t <= 40 + 40 * half; ++t) {
            const std::size_t at = bam + 0x10 + 6 * static_cast<std::size_t>(t - 1 - 40 * half);
            int free_sectors = 0;
            for (int sector = 0; sector < 40; ++sector) {
                if (t < first || t > last || used[static_cast<std::size_t>(t)][static_cast<std::size_t>(sector)] ||
                    (t == track && sector < 4))
                    continue;
                ++free_sectors;
                disk[at + 1 + static_cast<std::size_t>(sector / 8)] |= static_cast<std::uint8_t>(1 << (sector % 8));
            }
            disk[at] = static_cast<std::uint8_t>(free_sectors);
        }
    }
    disk[d81_block(track, 3) + 1] = 0xFF;
}

// Writes a file of one block at sector of a 1581 disk, its entry in the
// directory at track, slot.
static void d81_file(Bytes &disk, D81Used &used, int track, int slot, unsigned char type, const std::string &name,
                     Sector sector, const Bytes &data)
{
    write_chain(disk, d81_block, {sector}, data);
    used[static_cast<std::size_t>(sector.track)][static_cast<std::size_t>(sector.sector)] = true;
    file_entry(disk, d81_block(track, 3) + static_cast<std::size_t>(slot) * 32, type, name, sector, 1);
}

static Bytes d81_readme()
{
    return petscii_lines({
        "A 1581 DISK: THIS TEXT, A PROGRAM, AND",
        "GAMES, A PARTITION OF THREE TRACKS WITH",
        "A DIRECTORY AND A PROGRAM OF ITS OWN.",
    });
}

// A 1581 disk: two files next to the directory track, as the 1581 puts
// them, and GAMES, a partition of tracks 41 to 43 laid out as a disk of
// its own with one program. The disk's BAM has the partition's tracks
// used; the partition's BAM has only its own tracks free.
static Bytes d81_disk_image()
{
    Bytes disk(80 * 40 * 256, 0);
    D81Used used(81, std::vector<bool>(40, false));
    d81_file(disk, used, 40, 0, 0x82, "HELLO", {39, 0}, basic_program());
    d81_file(disk, used, 40, 1, 0x81, "README", {39, 1}, d81_readme());
    D81Used partition_used(81, std::vector<bool>(40, false));
    d81_file(disk, partition_used, 41, 0, 0x82, "BORDER", {42, 0}, machine_code());
    d81_directory(disk, 41, "GAMES", "81", 41, 43, partition_used);
    file_entry(disk, d81_block(40, 3) + 2 * 32, 0x85, "GAMES", {41, 0}, 3 * 40);
    for (std::size_t track = 41; track <= 43; ++track)
        used[track].assign(40, true);
    d81_directory(disk, 40, "SAMPLE 1581", "81", 1, 80, used);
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

// A TAP tape of the BASIC program as the C64's ROM saves it: each block
// twice after a pilot of short pulses (0x6A00 before the header, 0x1A00
// before the data, 79 between the copies, 78 after), each byte a long and
// a medium pulse and nine bits, short-medium for 0 and medium-short for
// 1, the last the odd check bit; a countdown of $89..$81 ($09..$01 for
// the second copy) before the bytes, their checksum and an end-of-data
// marker (long, short) after them. Pulses in TAP units of 8 cycles.
static void tap_pulses(Bytes &pulses, unsigned units, unsigned count)
{
    pulses.insert(pulses.end(), count, static_cast<unsigned char>(units));
}

static void tap_byte(Bytes &pulses, unsigned value)
{
    const unsigned short_pulse = 0x30, medium_pulse = 0x42, long_pulse = 0x56;
    pulses.push_back(long_pulse);
    pulses.push_back(medium_pulse);
    unsigned ones = 0;
    for (int bit = 0; bit < 9; ++bit) {
        const unsigned set = bit < 8 ? value >> bit & 1 : (ones + 1) % 2;
        ones += set;
        pulses.push_back(static_cast<unsigned char>(set ? medium_pulse : short_pulse));
        pulses.push_back(static_cast<unsigned char>(set ? short_pulse : medium_pulse));
    }
}

static void tap_block(Bytes &pulses, const Bytes &data, unsigned pilot)
{
    for (int copy = 0; copy < 2; ++copy) {
        tap_pulses(pulses, 0x30, copy == 0 ? pilot : 79);
        for (unsigned count = 9; count >= 1; --count)
            tap_byte(pulses, (copy == 0 ? 0x80 : 0x00) | count);
        unsigned checksum = 0;
        for (const unsigned char value : data) {
            tap_byte(pulses, value);
            checksum ^= value;
        }
        tap_byte(pulses, checksum);
        pulses.push_back(0x56);
        pulses.push_back(0x30);
    }
    tap_pulses(pulses, 0x30, 78);
}

static Bytes tap_image()
{
    const Bytes program = basic_program();
    const unsigned start = program[0] | program[1] << 8;
    const Bytes data(program.begin() + 2, program.end());
    Bytes header(192, ' ');
    header[0] = 1; // a BASIC program
    put_le16(header, 1, start);
    put_le16(header, 3, start + static_cast<unsigned>(data.size()));
    put(header, 5, "HELLO");
    Bytes pulses;
    tap_block(pulses, header, 0x6A00);
    // A pause of half a second: a zero, then 24 bits of 500,000 cycles.
    pulses.insert(pulses.end(), {0x00, 0x20, 0xA1, 0x07});
    tap_block(pulses, data, 0x1A00);
    Bytes tape(20, 0);
    put(tape, 0, "C64-TAPE-RAW");
    tape[12] = 1; // version 1, a C64's, PAL
    for (int i = 0; i < 4; ++i)
        tape[16 + i] = static_cast<unsigned char>(pulses.size() >> (8 * i) & 0xFF);
    tape.insert(tape.end(), pulses.begin(), pulses.end());
    return tape;
}

// A C64 cartridge of one 8K chip, cut down to its start code: the CRT
// header (signature, header length $40, version 1.0, hardware type 0,
// EXROM 0 and GAME 1 for 8K, the name) and a CHIP packet of ROM at $8000
// whose CBM80 signature at $8004 starts it at $8009, where it flashes
// the border as border.prg does. The words are big-endian.
static Bytes cartridge_image()
{
    const Bytes code = {0x09, 0x80, 0x09, 0x80, 0xC3, 0xC2, 0xCD, 0x38, 0x30, 0xA2, 0x00, 0x8E,
                        0x20, 0xD0, 0xE8, 0xD0, 0xFA, 0x4C, 0x09, 0x80};
    Bytes cart(64, 0);
    put(cart, 0, "C64 CARTRIDGE   ");
    cart[0x13] = 0x40;
    cart[0x14] = 1;
    cart[0x19] = 1;
    put(cart, 0x20, "SAMPLE CART");
    Bytes chip(16, 0);
    put(chip, 0, "CHIP");
    chip[7] = static_cast<unsigned char>(16 + code.size());
    chip[12] = 0x80; // load address $8000
    chip[15] = static_cast<unsigned char>(code.size());
    cart.insert(cart.end(), chip.begin(), chip.end());
    cart.insert(cart.end(), code.begin(), code.end());
    return cart;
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
        {"art.d64", art_disk_image()},        {"sample.d81", d81_disk_image()},
        {"c128.prg", c128_program()},         {"sample.lnx", lynx_archive()},
        {"sample.tap", tap_image()},          {"sample.crt", cartridge_image()},
    };
    for (const auto &[name, bytes] : samples) {
        if (!write_file(folder + "/" + name, bytes)) {
            std::perror(name);
            return 1;
        }
    }
    return 0;
}
