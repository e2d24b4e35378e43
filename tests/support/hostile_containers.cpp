// Builds the hostile containers of hostile_containers.h from the formats'
// layouts, as web/test/hostile_images.py builds the same shapes.
#include "hostile_containers.h"

#include <cstdio>
#include <random>
#include <string>

#include "tap_encoder.h"

static const std::size_t g64_tables_end = 12 + 8 * 84;

// A G64 of 84 entries at those offsets, each a speed of zone 3, the
// longest track 65,535, then each track: its length's 16 bits, its bytes.
static Bytes g64_at(const std::vector<std::uint32_t> &offsets, const std::vector<Bytes> &tracks)
{
    Bytes out = text_bytes("GCR-1541");
    out.push_back(0);
    out.push_back(84);
    out.resize(g64_tables_end, 0);
    put_le(out, 10, 0xFFFF, 2);
    for (std::size_t i = 0; i < 84; ++i) {
        put_le(out, 12 + 4 * i, offsets[i], 4);
        put_le(out, 12 + 4 * 84 + 4 * i, 3, 4);
    }
    for (const Bytes &track : tracks) {
        const std::size_t at = out.size();
        out.resize(at + 2, 0);
        put_le(out, at, static_cast<std::uint32_t>(track.size() & 0xFFFF), 2);
        out.insert(out.end(), track.begin(), track.end());
    }
    return out;
}

static std::vector<std::uint32_t> every_entry_at(std::size_t first, std::size_t step)
{
    std::vector<std::uint32_t> offsets;
    for (std::size_t i = 0; i < 84; ++i)
        offsets.push_back(static_cast<std::uint32_t>(g64_tables_end + first + step * i));
    return offsets;
}

Bytes g64_of_one_sync_track()
{
    return g64_at(every_entry_at(0, 0), {Bytes(0xFFFF, 0xFF)});
}

Bytes g64_of_sector_zero_tracks()
{
    const Bytes block(256, 0);
    std::vector<Bytes> tracks;
    std::vector<std::uint32_t> offsets;
    std::size_t at = g64_tables_end;
    for (unsigned entry = 0; entry < 84; ++entry) {
        const Bytes sector = gcr_track(1 + entry / 2, 1, block.data(), "AA");
        Bytes track;
        while (track.size() < 0xFFFF)
            track.insert(track.end(), sector.begin(), sector.end());
        track.resize(0xFFFF);
        tracks.push_back(track);
        offsets.push_back(static_cast<std::uint32_t>(at));
        at += 2 + track.size();
    }
    return g64_at(offsets, tracks);
}

Bytes g64_of_overlapping_tracks()
{
    Bytes track(0xFFFF, 0xFF);
    track.resize(0xFFFF + 84, 0);
    Bytes image = g64_at(every_entry_at(0, 1), {track});
    // The first entry's length says the sync alone.
    put_le(image, g64_tables_end, 0xFFFF, 2);
    return image;
}

Bytes g64_of_track_past_the_file()
{
    std::vector<std::uint32_t> offsets = every_entry_at(0, 0);
    offsets.back() += 50;
    return g64_at(offsets, {Bytes(100, 0xFF)});
}

Bytes nib_of_random_bytes()
{
    std::mt19937 random(64);
    Bytes out = text_bytes("MNIB-1541-RAW");
    out.push_back(3);
    out.resize(16, 0);
    out.resize(0x100 + 84 * 0x2000);
    for (std::size_t i = 16; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(random() & 0xFF);
    return out;
}

Bytes tap_of_short_pulses(std::size_t pulses)
{
    TapEncoder tap;
    tap.data.assign(pulses, 0x30);
    return tap.image();
}

Bytes tap_of_random_pulses(std::size_t pulses)
{
    std::mt19937 random(64);
    TapEncoder tap;
    tap.data.resize(pulses);
    for (std::uint8_t &value : tap.data)
        value = static_cast<std::uint8_t>(random() & 0xFF);
    return tap.image();
}

Bytes tap_of_tiny_blocks(unsigned count)
{
    TapEncoder tap;
    for (unsigned i = 0; i < count; ++i)
        tap.block({static_cast<std::uint8_t>(i & 0xFF)}, 40);
    return tap.image();
}

Bytes crt_of_tiny_chips(unsigned count)
{
    CrtBuilder cart("HOSTILE", 0, 0, 1);
    for (unsigned i = 0; i < count; ++i)
        cart.chip(0, 65535, 0x8000, {1});
    return cart.bytes;
}

Bytes crt_of_chip_at_ffff()
{
    Bytes data(0xFFFF);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i & 0xFF);
    CrtBuilder cart("HOSTILE", 0, 0, 1);
    cart.chip(0, 0, 0xFFFF, data);
    return cart.bytes;
}

// A Lynx directory of count files named F00000 on, each of those blocks
// and that last block's count, its own size in blocks counted as the
// archive's first line says it; then data_blocks blocks of data.
static Bytes lynx_of(unsigned count, unsigned blocks, unsigned last, unsigned data_blocks)
{
    std::string entries;
    char entry[64];
    for (unsigned i = 0; i < count; ++i) {
        std::snprintf(entry, sizeof entry, "F%05u\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\r %u \rP\r %u \r", i, blocks,
                      last);
        entries += entry;
    }
    const std::string text = " *LYNX XV  BY WILL CORLEY\r " + std::to_string(count) + " \r" + entries;
    const std::size_t room = lynx_stub().size() + 1 + 6 + text.size();
    const unsigned directory = static_cast<unsigned>((room + 253) / 254);
    Bytes data(static_cast<std::size_t>(data_blocks) * 254);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i & 0xFF);
    std::string whole(1, ' ');
    whole.append(std::to_string(directory)).append(1, ' ').append(text);
    return lynx_of_parts(whole, directory, data);
}

Bytes lynx_of_empty_files(unsigned count)
{
    return lynx_of(count, 0, 2, 0);
}

Bytes lynx_of_files_claiming_all(unsigned count, unsigned data_blocks)
{
    return lynx_of(count, 0xFFFF, 255, data_blocks);
}
