// Test file builders. The D64 geometry here is written out from the 1541
// zone table on its own, not taken from the lister under test.
#include "fixtures.h"

#include <algorithm>
#include <cstdio>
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

// The zones of each drive: {last track, sectors on each}, written out from
// the drives' manuals, apart from the reader under test.
static std::vector<int> zone_sectors(const std::vector<std::pair<int, int>> &zones)
{
    std::vector<int> sectors(1, 0);
    for (const auto &[last, count] : zones)
        while (static_cast<int>(sectors.size()) <= last)
            sectors.push_back(count);
    return sectors;
}

static std::vector<std::pair<int, int>> zones_of_1541(int tracks)
{
    return {{17, 21}, {24, 19}, {30, 18}, {tracks, 17}};
}

D64Builder::D64Builder(int tracks, bool error_bytes)
    : D64Builder(tracks == 42 ? Drive::D64_42 : tracks == 40 ? Drive::D64_40 : Drive::D64_35, error_bytes)
{
}

D64Builder::D64Builder(Drive drive, bool error_bytes)
{
    switch (drive) {
    case Drive::D64_35: sectors = zone_sectors(zones_of_1541(35)); break;
    case Drive::D64_40: sectors = zone_sectors(zones_of_1541(40)); break;
    case Drive::D64_42: sectors = zone_sectors(zones_of_1541(42)); break;
    case Drive::D71:
        sectors = zone_sectors({{17, 21}, {24, 19}, {30, 18}, {35, 17}, {52, 21}, {59, 19}, {65, 18}, {70, 17}});
        break;
    case Drive::D81:
        sectors = zone_sectors({{80, 40}});
        header_track = 40;
        name_offset = 0x04;
        break;
    case Drive::D80:
    case Drive::D82:
        sectors = zone_sectors({{39, 29}, {53, 27}, {64, 25}, {77, 23}});
        if (drive == Drive::D82)
            for (int t = 1; t <= 77; ++t)
                sectors.push_back(sectors[static_cast<std::size_t>(t)]);
        header_track = 39;
        name_offset = 0x06;
        break;
    }
    std::size_t blocks = 0;
    for (int count : sectors)
        blocks += static_cast<std::size_t>(count);
    bytes.assign(blocks * 256, 0);
    track_bytes = bytes.size();
    // Error bytes of 1 ("no error") after the track data; the lister must
    // never mistake them for directory data.
    if (error_bytes)
        bytes.resize(blocks * 257, 0x01);
}

std::size_t D64Builder::block_start(int track, int sector) const
{
    if (track < 1 || track >= static_cast<int>(sectors.size()) || sector < 0 ||
        sector >= sectors[static_cast<std::size_t>(track)])
        throw std::invalid_argument("no such track and sector");
    std::size_t block = 0;
    for (int t = 1; t < track; ++t)
        block += static_cast<std::size_t>(sectors[static_cast<std::size_t>(t)]);
    return (block + static_cast<std::size_t>(sector)) * 256;
}

D64Builder &D64Builder::header(const std::string &name, const std::string &id, const std::string &dos_type)
{
    return header_at(header_track, name, id, dos_type);
}

D64Builder &D64Builder::header_at(int track, const std::string &name, const std::string &id,
                                  const std::string &dos_type)
{
    const std::size_t at = block_start(track, 0) + name_offset;
    const Bytes n = padded(name, 16, 0xA0);
    std::memcpy(&bytes[at], n.data(), 16);
    bytes[at + 0x10] = 0xA0;
    bytes[at + 0x11] = 0xA0;
    bytes[at + 0x12] = static_cast<std::uint8_t>(id.at(0));
    bytes[at + 0x13] = static_cast<std::uint8_t>(id.at(1));
    bytes[at + 0x14] = 0xA0;
    bytes[at + 0x15] = static_cast<std::uint8_t>(dos_type.at(0));
    bytes[at + 0x16] = static_cast<std::uint8_t>(dos_type.at(1));
    return *this;
}

D64Builder &D64Builder::start(int track, int sector, int slot, int file_track, int file_sector, int record_length)
{
    const std::size_t at = block_start(track, sector) + static_cast<std::size_t>(slot) * 32;
    bytes[at + 3] = static_cast<std::uint8_t>(file_track);
    bytes[at + 4] = static_cast<std::uint8_t>(file_sector);
    bytes[at + 0x17] = static_cast<std::uint8_t>(record_length);
    return *this;
}

D64Builder &D64Builder::chain(const std::vector<std::pair<int, int>> &chain_sectors, const Bytes &data)
{
    std::size_t done = 0;
    for (std::size_t i = 0; i < chain_sectors.size(); ++i) {
        const auto [track, sector] = chain_sectors[i];
        const std::size_t at = block_start(track, sector);
        const std::size_t piece = std::min<std::size_t>(254, data.size() - std::min(done, data.size()));
        std::copy(data.begin() + static_cast<std::ptrdiff_t>(done),
                  data.begin() + static_cast<std::ptrdiff_t>(done + piece), bytes.begin() + static_cast<std::ptrdiff_t>(at + 2));
        done += piece;
        if (i + 1 < chain_sectors.size()) {
            bytes[at] = static_cast<std::uint8_t>(chain_sectors[i + 1].first);
            bytes[at + 1] = static_cast<std::uint8_t>(chain_sectors[i + 1].second);
        } else {
            bytes[at] = 0;
            bytes[at + 1] = static_cast<std::uint8_t>(piece + 1);
        }
    }
    return *this;
}

D64Builder &D64Builder::put(int track, int sector, std::size_t offset, const Bytes &data)
{
    if (offset + data.size() > 256)
        throw std::invalid_argument("past the end of the block");
    std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(block_start(track, sector) + offset));
    return *this;
}

D64Builder &D64Builder::geos(int track, int sector, int slot, int info_track, int info_sector, int structure,
                             int geos_type)
{
    const std::size_t at = block_start(track, sector) + static_cast<std::size_t>(slot) * 32;
    bytes[at + 0x15] = static_cast<std::uint8_t>(info_track);
    bytes[at + 0x16] = static_cast<std::uint8_t>(info_sector);
    bytes[at + 0x17] = static_cast<std::uint8_t>(structure);
    bytes[at + 0x18] = static_cast<std::uint8_t>(geos_type);
    return *this;
}

Bytes geos_info_block(const GeosInfo &info)
{
    if (info.icon.size() != 21)
        throw std::invalid_argument("a GEOS icon has 21 lines");
    Bytes block(256, 0);
    block[1] = 0xFF;
    block[2] = 3;
    block[3] = 21;
    block[4] = 0x80 | 63; // 63 bytes as they stand
    for (std::size_t y = 0; y < 21; ++y) {
        if (info.icon[y].size() != 24)
            throw std::invalid_argument("a GEOS icon line has 24 pixels");
        for (std::size_t x = 0; x < 24; ++x)
            if (info.icon[y][x] == '#')
                block[5 + 3 * y + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    block[0x44] = info.dos_type;
    block[0x45] = info.geos_type;
    block[0x46] = info.structure;
    const auto text = [&block](std::size_t at, const std::string &field, std::size_t room) {
        if (field.size() > room)
            throw std::invalid_argument("a GEOS text longer than its field");
        std::copy(field.begin(), field.end(), block.begin() + static_cast<std::ptrdiff_t>(at));
    };
    text(0x4D, info.class_name, 19);
    text(0x61, info.author, 20);
    text(0x75, info.parent, 20);
    text(0xA0, info.description, 96);
    return block;
}

D64Builder &D64Builder::error_byte(int track, int sector, std::uint8_t value)
{
    if (bytes.size() == track_bytes)
        throw std::invalid_argument("an image without error bytes");
    bytes.at(track_bytes + block_start(track, sector) / 256) = value;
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
        const unsigned sectors = static_cast<unsigned>(this->sectors[static_cast<std::size_t>(track)]);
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

T64Builder &T64Builder::data_offset(unsigned slot, std::uint32_t offset)
{
    const std::size_t at = 64 + 32 * static_cast<std::size_t>(slot) + 8;
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(offset >> (8 * i) & 0xFF);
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

Bytes shared_offset_tape()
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
        // Type 1, PRG, $0801 to $0800, data at offset 64, then the name.
        const Bytes entry = hex("01 82 01 08 00 08 00 00 40 00 00 00 00 00 00 00");
        tape.insert(tape.end(), entry.begin(), entry.end());
        char number[8];
        std::snprintf(number, sizeof number, "S%05u", i);
        const Bytes entry_name = padded(number, 16, ' ');
        tape.insert(tape.end(), entry_name.begin(), entry_name.end());
    }
    return tape;
}

static void put_be32(Bytes &bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i) & 0xFF);
}

CrtBuilder::CrtBuilder(const std::string &name, unsigned hardware_type, unsigned exrom, unsigned game,
                       const std::string &signature)
    : bytes(64, 0)
{
    std::memcpy(bytes.data(), signature.data(), std::min<std::size_t>(signature.size(), 16));
    put_be32(bytes, 0x10, 0x40);
    bytes[0x14] = 1; // version 1.0
    bytes[0x15] = 0;
    put_be16(bytes, 0x16, hardware_type);
    bytes[0x18] = static_cast<std::uint8_t>(exrom);
    bytes[0x19] = static_cast<std::uint8_t>(game);
    std::memcpy(&bytes[0x20], name.data(), std::min<std::size_t>(name.size(), 32));
}

CrtBuilder &CrtBuilder::chip_sized(unsigned type, unsigned bank, unsigned load, unsigned size, const Bytes &data)
{
    Bytes packet(16, 0);
    std::memcpy(packet.data(), "CHIP", 4);
    put_be32(packet, 4, static_cast<std::uint32_t>(16 + data.size()));
    put_be16(packet, 8, type);
    put_be16(packet, 10, bank);
    put_be16(packet, 12, load);
    put_be16(packet, 14, size);
    bytes.insert(bytes.end(), packet.begin(), packet.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    return *this;
}

CrtBuilder &CrtBuilder::chip(unsigned type, unsigned bank, unsigned load, const Bytes &data,
                             std::uint32_t packet_length)
{
    const std::size_t at = bytes.size();
    chip_sized(type, bank, load, static_cast<unsigned>(data.size()), data);
    if (packet_length)
        put_be32(bytes, at + 4, packet_length);
    return *this;
}

CrtBuilder &CrtBuilder::header_length(std::uint32_t length)
{
    put_be32(bytes, 0x10, length);
    return *this;
}

Bytes rom_bank(std::size_t size, std::uint8_t fill, const std::vector<std::pair<std::size_t, Bytes>> &puts)
{
    Bytes bank(size, fill);
    for (const auto &put : puts)
        std::copy(put.second.begin(), put.second.end(), bank.begin() + static_cast<std::ptrdiff_t>(put.first));
    return bank;
}

Bytes gcr_encode(const Bytes &data)
{
    static const std::uint8_t codes[16] = {0x0A, 0x0B, 0x12, 0x13, 0x0E, 0x0F, 0x16, 0x17,
                                           0x09, 0x19, 0x1A, 0x1B, 0x0D, 0x1D, 0x1E, 0x15};
    Bytes out;
    std::uint64_t bits = 0;
    int count = 0;
    for (std::uint8_t byte : data) {
        bits = bits << 10 | static_cast<std::uint64_t>(codes[byte >> 4]) << 5 | codes[byte & 15];
        count += 10;
        while (count >= 8) {
            out.push_back(static_cast<std::uint8_t>(bits >> (count - 8)));
            count -= 8;
        }
    }
    if (count > 0)
        out.push_back(static_cast<std::uint8_t>(bits << (8 - count)));
    return out;
}

Bytes gcr_track(unsigned track, unsigned sectors, const std::uint8_t *blocks, const std::string &id)
{
    Bytes out;
    const auto sync = [&] { out.insert(out.end(), 5, 0xFF); };
    for (unsigned s = 0; s < sectors; ++s) {
        const std::uint8_t id1 = static_cast<std::uint8_t>(id[0]);
        const std::uint8_t id2 = static_cast<std::uint8_t>(id[1]);
        const std::uint8_t t = static_cast<std::uint8_t>(track);
        const std::uint8_t sn = static_cast<std::uint8_t>(s);
        sync();
        const Bytes header = gcr_encode({0x08, static_cast<std::uint8_t>(sn ^ t ^ id1 ^ id2), sn, t, id2, id1, 0x0F, 0x0F});
        out.insert(out.end(), header.begin(), header.end());
        out.insert(out.end(), 9, 0x55);
        sync();
        Bytes data{0x07};
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i < 256; ++i) {
            data.push_back(blocks[s * 256 + i]);
            sum = static_cast<std::uint8_t>(sum ^ blocks[s * 256 + i]);
        }
        data.push_back(sum);
        data.push_back(0);
        data.push_back(0);
        const Bytes coded = gcr_encode(data);
        out.insert(out.end(), coded.begin(), coded.end());
        out.insert(out.end(), 8, 0x55);
    }
    return out;
}

std::vector<Bytes> gcr_tracks(const Bytes &disk, Drive drive)
{
    D64Builder layout(drive);
    const std::size_t header = layout.block_start(18, 0);
    const std::string id{static_cast<char>(disk[header + 0xA2]), static_cast<char>(disk[header + 0xA3])};
    std::vector<Bytes> tracks;
    for (std::size_t t = 1; t < layout.sectors.size(); ++t)
        tracks.push_back(gcr_track(static_cast<unsigned>(t), static_cast<unsigned>(layout.sectors[t]),
                                   disk.data() + layout.block_start(static_cast<int>(t), 0), id));
    return tracks;
}

void put_le(Bytes &bytes, std::size_t at, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

Bytes g64_image(const std::vector<Bytes> &tracks, bool g71, unsigned longest)
{
    const std::size_t entries = g71 ? 168 : 84;
    Bytes out = text_bytes(g71 ? "GCR-1571" : "GCR-1541");
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(entries));
    out.resize(12 + 8 * entries, 0);
    put_le(out, 10, longest, 2);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const unsigned track = static_cast<unsigned>(i + 1);
        const std::size_t entry = track <= 35 || !g71 ? 2 * (track - 1) : 84 + 2 * (track - 36);
        const unsigned side = track > 35 && g71 ? track - 35 : track;
        const unsigned zone = side <= 17 ? 3 : side <= 24 ? 2 : side <= 30 ? 1 : 0;
        put_le(out, 12 + 4 * entry, static_cast<std::uint32_t>(out.size()), 4);
        put_le(out, 12 + 4 * entries + 4 * entry, zone, 4);
        const std::size_t at = out.size();
        out.resize(at + 2 + std::max<std::size_t>(longest, tracks[i].size()), 0x55);
        put_le(out, at, static_cast<std::uint32_t>(tracks[i].size()), 2);
        std::copy(tracks[i].begin(), tracks[i].end(), out.begin() + static_cast<std::ptrdiff_t>(at + 2));
    }
    return out;
}

Bytes nib_image(const std::vector<Bytes> &tracks, std::size_t skip)
{
    Bytes out = text_bytes("MNIB-1541-RAW");
    out.push_back(3);
    out.resize(0x100, 0);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const unsigned track = static_cast<unsigned>(i + 1);
        out[0x10 + 2 * i] = static_cast<std::uint8_t>(2 * track);
        out[0x11 + 2 * i] = static_cast<std::uint8_t>(track <= 17 ? 3 : track <= 24 ? 2 : track <= 30 ? 1 : 0);
    }
    for (const Bytes &track : tracks)
        for (std::size_t b = 0; b < 0x2000; ++b)
            out.push_back(track.empty() ? 0 : track[(skip + b) % track.size()]);
    return out;
}

Bytes lynx_stub()
{
    // 10 PRINT"USE LYNX TO DISSOLVE THIS FILE", at $0801.
    Bytes stub = hex("01 08 00 00 0A 00 99 22");
    const Bytes words = text_bytes("USE LYNX TO DISSOLVE THIS FILE");
    stub.insert(stub.end(), words.begin(), words.end());
    stub.push_back(0x22);
    stub.push_back(0x00);
    const unsigned next = 0x0801 + static_cast<unsigned>(stub.size()) - 2;
    stub[2] = static_cast<std::uint8_t>(next & 0xFF);
    stub[3] = static_cast<std::uint8_t>(next >> 8);
    stub.push_back(0x00);
    stub.push_back(0x00);
    return stub;
}

static const std::size_t lynx_block = 254;

static unsigned lynx_data_blocks(const LynxFile &file)
{
    return static_cast<unsigned>((file.data.size() + lynx_block - 1) / lynx_block);
}

static unsigned lynx_side_sectors(const LynxFile &file)
{
    return file.type == 'R' ? (lynx_data_blocks(file) + 119) / 120 : 0;
}

// A number as the directory writes it, with a blank before and after.
static void append_lynx_number(std::string &text, std::size_t number)
{
    text.append(" ");
    text.append(std::to_string(number));
    text.append(" \r");
}

std::string lynx_directory(const std::vector<LynxFile> &files, unsigned blocks)
{
    std::string text;
    append_lynx_number(text, blocks);
    text.pop_back();
    text.append(" *LYNX XV  BY WILL CORLEY\r");
    append_lynx_number(text, files.size());
    for (const LynxFile &file : files) {
        std::string name = file.name;
        name.resize(16, '\xA0');
        text.append(name);
        text.push_back('\r');
        append_lynx_number(text, lynx_data_blocks(file) + lynx_side_sectors(file));
        text.push_back(file.type);
        text.push_back('\r');
        if (file.type == 'R')
            append_lynx_number(text, file.record_length);
        const std::size_t last = file.data.empty() ? 0 : (file.data.size() - 1) % lynx_block + 1;
        append_lynx_number(text, last + 1);
    }
    return text;
}

Bytes lynx_of_parts(const std::string &directory, unsigned blocks, const Bytes &data)
{
    Bytes out = lynx_stub();
    out.push_back(0x0D);
    out.insert(out.end(), directory.begin(), directory.end());
    if (out.size() < blocks * lynx_block)
        out.resize(blocks * lynx_block, 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes d64_holding_archive(const Bytes &archive)
{
    std::vector<std::pair<int, int>> sectors;
    for (int i = 0; static_cast<std::size_t>(i) * 254 < archive.size(); ++i)
        sectors.push_back({1, i});
    D64Builder disk;
    disk.header("LYNX DISK", "LX", "2A")
        .entry(18, 1, 0, 0x82, "ARCHIVE", static_cast<unsigned>(sectors.size()))
        .start(18, 1, 0, 1, 0)
        .chain(sectors, archive);
    return disk.bytes;
}

Bytes lynx_archive(const std::vector<LynxFile> &files)
{
    // The directory's size in blocks counts itself: a second pass with
    // the count that the first one found.
    unsigned blocks = 1;
    while ((lynx_stub().size() + 1 + lynx_directory(files, blocks).size() + lynx_block - 1) / lynx_block > blocks)
        ++blocks;
    Bytes data;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const LynxFile &file = files[i];
        data.resize(data.size() + lynx_side_sectors(file) * lynx_block, 0);
        data.insert(data.end(), file.data.begin(), file.data.end());
        if (i + 1 < files.size())
            data.resize((data.size() + lynx_block - 1) / lynx_block * lynx_block, 0);
    }
    return lynx_of_parts(lynx_directory(files, blocks), blocks, data);
}

PictureParts patterned_picture(unsigned screens, std::uint8_t seed)
{
    PictureParts parts{Bytes(8000), std::vector<Bytes>(screens, Bytes(1000)), Bytes(1000), 6, 14};
    for (unsigned c = 0; c < 1000; ++c) {
        for (unsigned l = 0; l < 8; ++l)
            parts.bitmap[c * 8 + l] = static_cast<std::uint8_t>((c * 37 + l * 71 + seed) % 256);
        for (unsigned s = 0; s < screens; ++s)
            parts.screens[s][c] = static_cast<std::uint8_t>((c + s) % 16 << 4 | (c / 40 + 3 * s + 5) % 16);
        parts.colour_ram[c] = static_cast<std::uint8_t>(0xA0 | (c * 3 + 1) % 16);
    }
    return parts;
}

unsigned picture_colour(const PictureParts &parts, bool multicolour, unsigned background, unsigned x, unsigned y)
{
    const unsigned cell = y / 8 * 40 + x / 8;
    const unsigned byte = parts.bitmap[cell * 8 + y % 8];
    const unsigned screen = parts.screens[y % parts.screens.size()][cell];
    if (!multicolour)
        return byte & 0x80 >> x % 8 ? screen >> 4 : screen & 15;
    const unsigned pair = x % 8 / 2;
    const unsigned bits = byte >> (6 - 2 * pair) & 3;
    const unsigned colours[4] = {background, screen >> 4, screen & 15, parts.colour_ram[cell] & 15u};
    return colours[bits];
}

// Puts bytes at an offset of a file that holds them.
static void place(Bytes &file, std::size_t at, const Bytes &bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        file.at(at + i) = bytes[i];
}

// A file of size bytes, zero but for its load address.
static Bytes picture_file(unsigned load_address, std::size_t size)
{
    Bytes file(size, 0);
    file[0] = static_cast<std::uint8_t>(load_address & 0xFF);
    file[1] = static_cast<std::uint8_t>(load_address >> 8);
    return file;
}

Bytes koala_file(const PictureParts &parts, unsigned load_address, std::size_t padding)
{
    Bytes file = picture_file(load_address, 10003 + padding);
    place(file, 2, parts.bitmap);
    place(file, 8002, parts.screens[0]);
    place(file, 9002, parts.colour_ram);
    file[10002] = parts.background;
    return file;
}

Bytes art_studio_file(const PictureParts &parts)
{
    Bytes file = picture_file(0x2000, 9009);
    place(file, 2, parts.bitmap);
    place(file, 8002, parts.screens[0]);
    file[9002] = parts.border;
    return file;
}

Bytes advanced_art_studio_file(const PictureParts &parts)
{
    Bytes file = picture_file(0x2000, 10018);
    place(file, 2, parts.bitmap);
    place(file, 8002, parts.screens[0]);
    file[9002] = parts.border;
    file[9003] = parts.background;
    place(file, 9018, parts.colour_ram);
    return file;
}

// Doodle's memory from $5C00 to $7FFF: the screen, 24 unused bytes to
// $6000, the bitmap, 192 more to the end.
static Bytes doodle_memory(const PictureParts &parts)
{
    Bytes memory(0x2400, 0);
    place(memory, 0, parts.screens[0]);
    place(memory, 0x400, parts.bitmap);
    return memory;
}

Bytes doodle_file(const PictureParts &parts)
{
    Bytes file = picture_file(0x5C00, 2 + 0x2400);
    place(file, 2, doodle_memory(parts));
    return file;
}

Bytes pack_runs(const Bytes &bytes, std::uint8_t escape, bool count_first)
{
    Bytes packed;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t run = 1;
        while (i + run < bytes.size() && bytes[i + run] == bytes[i] && run < 255)
            ++run;
        if (run >= 4 || bytes[i] == escape) {
            const std::uint8_t count = static_cast<std::uint8_t>(run);
            packed.push_back(escape);
            packed.push_back(count_first ? count : bytes[i]);
            packed.push_back(count_first ? bytes[i] : count);
            i += run;
        } else {
            packed.push_back(bytes[i++]);
        }
    }
    return packed;
}

Bytes doodle_packed_file(const PictureParts &parts)
{
    const Bytes packed = pack_runs(doodle_memory(parts), 0xFE, false);
    Bytes file = picture_file(0x5C00, 2 + packed.size());
    place(file, 2, packed);
    return file;
}

Bytes amica_file(const PictureParts &parts)
{
    Bytes memory(10257, 0x01);
    place(memory, 0, parts.bitmap);
    place(memory, 8000, parts.screens[0]);
    place(memory, 9000, parts.colour_ram);
    memory[10000] = parts.background;
    const Bytes packed = pack_runs(memory, 0xC2, true);
    Bytes file = picture_file(0x4000, 2 + packed.size() + 2);
    place(file, 2, packed);
    place(file, 2 + packed.size(), Bytes{0xC2, 0x00});
    return file;
}

Bytes fli_file(const PictureParts &parts)
{
    Bytes file = picture_file(0x3C00, 17409);
    place(file, 2, parts.colour_ram);
    for (std::size_t s = 0; s < parts.screens.size(); ++s)
        place(file, 2 + 0x400 * (s + 1), parts.screens[s]);
    place(file, 2 + 0x2400, parts.bitmap);
    return file;
}
