// Test file builders. The D64 geometry here is written out from the 1541
// zone table on its own, not taken from the lister under test.
#include "fixtures.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

Bytes hex(const std::string &text)
{
    Bytes out;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        out.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
    return out;
}

Bytes text_bytes(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

Bytes padded(const std::string &text, std::size_t width, std::uint8_t fill)
{
    Bytes out = text_bytes(text);
    out.resize(width, fill);
    return out;
}

ExactCopy::ExactCopy(const Bytes &bytes)
    : data(new std::uint8_t[bytes.size() ? bytes.size() : 1]), size(static_cast<std::int32_t>(bytes.size()))
{
    std::copy(bytes.begin(), bytes.end(), data.get());
}

static int sectors_on(int track)
{
    return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17;
}

D64Builder::D64Builder(int tracks, bool error_bytes)
{
    std::size_t blocks = 0;
    for (int t = 1; t <= tracks; ++t)
        blocks += static_cast<std::size_t>(sectors_on(t));
    bytes.assign(blocks * 256, 0);
    // Error bytes of 1 ("no error") after the track data; the lister must
    // never mistake them for directory data.
    if (error_bytes)
        bytes.resize(blocks * 257, 0x01);
}

std::size_t D64Builder::block_start(int track, int sector) const
{
    std::size_t block = 0;
    for (int t = 1; t < track; ++t)
        block += static_cast<std::size_t>(sectors_on(t));
    return (block + static_cast<std::size_t>(sector)) * 256;
}

D64Builder &D64Builder::header(const std::string &name, const std::string &id, const std::string &dos_type)
{
    const std::size_t at = block_start(18, 0);
    const Bytes n = padded(name, 16, 0xA0);
    std::memcpy(&bytes[at + 0x90], n.data(), 16);
    bytes[at + 0xA0] = 0xA0;
    bytes[at + 0xA1] = 0xA0;
    bytes[at + 0xA2] = static_cast<std::uint8_t>(id.at(0));
    bytes[at + 0xA3] = static_cast<std::uint8_t>(id.at(1));
    bytes[at + 0xA4] = 0xA0;
    bytes[at + 0xA5] = static_cast<std::uint8_t>(dos_type.at(0));
    bytes[at + 0xA6] = static_cast<std::uint8_t>(dos_type.at(1));
    return *this;
}

D64Builder &D64Builder::link(int track, int sector, int next_track, int next_sector)
{
    const std::size_t at = block_start(track, sector);
    bytes[at] = static_cast<std::uint8_t>(next_track);
    bytes[at + 1] = static_cast<std::uint8_t>(next_sector);
    return *this;
}

D64Builder &D64Builder::bam_free(int track, unsigned free_sectors)
{
    const std::size_t bam = block_start(18, 0);
    const auto count = static_cast<std::uint8_t>(free_sectors);
    if (track <= 35) {
        bytes[bam + 4 * static_cast<std::size_t>(track)] = count;
        return *this;
    }
    bytes[bam + 0xC0 + 4 * static_cast<std::size_t>(track - 36)] = count;
    bytes[bam + 0xAC + 4 * static_cast<std::size_t>(track - 36)] = count;
    return *this;
}

D64Builder &D64Builder::bam_used(unsigned used_blocks)
{
    const std::size_t bam = block_start(18, 0);
    for (int track = 1; track <= 35; ++track) {
        const unsigned sectors = static_cast<unsigned>(sectors_on(track));
        const unsigned taken = track == 18 ? 2 : std::min(used_blocks, sectors);
        if (track != 18)
            used_blocks -= taken;
        bam_free(track, sectors - taken);
        for (unsigned sector = taken; sector < sectors; ++sector)
            bytes[bam + 4 * static_cast<std::size_t>(track) + 1 + sector / 8] |= static_cast<std::uint8_t>(1u << (sector % 8));
    }
    return *this;
}

D64Builder &D64Builder::entry(int track, int sector, int slot, std::uint8_t type, const Bytes &name,
                              unsigned blocks)
{
    if (name.size() > 16)
        throw std::invalid_argument("a D64 name holds 16 bytes");
    const std::size_t at = block_start(track, sector) + static_cast<std::size_t>(slot) * 32;
    bytes[at + 2] = type;
    for (std::size_t i = 0; i < 16; ++i)
        bytes[at + 5 + i] = i < name.size() ? name[i] : 0xA0;
    bytes[at + 30] = static_cast<std::uint8_t>(blocks & 0xFF);
    bytes[at + 31] = static_cast<std::uint8_t>(blocks >> 8);
    return *this;
}

D64Builder &D64Builder::entry(int track, int sector, int slot, std::uint8_t type, const std::string &name,
                              unsigned blocks)
{
    return entry(track, sector, slot, type, text_bytes(name), blocks);
}

T64Builder::T64Builder(const Bytes &tape_name, unsigned used_entries, unsigned slots)
{
    bytes.assign(64 + 32 * static_cast<std::size_t>(slots), 0);
    const Bytes signature = text_bytes("C64S tape image file");
    std::memcpy(bytes.data(), signature.data(), signature.size());
    bytes[32] = 0x00; // version 1.0
    bytes[33] = 0x01;
    bytes[34] = static_cast<std::uint8_t>(slots & 0xFF);
    bytes[35] = static_cast<std::uint8_t>(slots >> 8);
    bytes[36] = static_cast<std::uint8_t>(used_entries & 0xFF);
    bytes[37] = static_cast<std::uint8_t>(used_entries >> 8);
    for (std::size_t i = 0; i < 24 && i < tape_name.size(); ++i)
        bytes[40 + i] = tape_name[i];
}

T64Builder &T64Builder::entry(unsigned slot, std::uint8_t entry_type, std::uint8_t file_type, unsigned start,
                              unsigned end, const Bytes &name)
{
    const std::size_t at = 64 + 32 * static_cast<std::size_t>(slot);
    bytes[at] = entry_type;
    bytes[at + 1] = file_type;
    bytes[at + 2] = static_cast<std::uint8_t>(start & 0xFF);
    bytes[at + 3] = static_cast<std::uint8_t>(start >> 8);
    bytes[at + 4] = static_cast<std::uint8_t>(end & 0xFF);
    bytes[at + 5] = static_cast<std::uint8_t>(end >> 8);
    for (std::size_t i = 0; i < 16 && i < name.size(); ++i)
        bytes[at + 16 + i] = name[i];
    return *this;
}

static void put_be16(Bytes &bytes, std::size_t at, unsigned value)
{
    bytes[at] = static_cast<std::uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

Bytes psid_header(const std::string &name, const std::string &author, const std::string &released,
                  unsigned songs, unsigned start_song, unsigned init, unsigned play)
{
    Bytes bytes(124, 0);
    std::memcpy(bytes.data(), "PSID", 4);
    put_be16(bytes, 4, 2);    // version
    put_be16(bytes, 6, 124);  // data offset
    put_be16(bytes, 10, init);
    put_be16(bytes, 12, play);
    put_be16(bytes, 14, songs);
    put_be16(bytes, 16, start_song);
    std::memcpy(&bytes[22], name.data(), std::min<std::size_t>(name.size(), 32));
    std::memcpy(&bytes[54], author.data(), std::min<std::size_t>(author.size(), 32));
    std::memcpy(&bytes[86], released.data(), std::min<std::size_t>(released.size(), 32));
    return bytes;
}
