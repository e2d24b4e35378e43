// Lays out the ROM's tape format as pulses: each byte a long and a medium
// pulse, then nine bits as short-medium (0) or medium-short (1), the ninth
// the odd check bit; the end-of-data marker a long and a short pulse.
#include "tap_encoder.h"

#include <cmath>
#include <cstdio>
#include <cstring>

TapEncoder::TapEncoder(unsigned version_, double speed_) : version(version_), speed(speed_) {}

TapEncoder &TapEncoder::pulse(unsigned units)
{
    const unsigned scaled = static_cast<unsigned>(std::lround(units * speed));
    cycles += scaled * 8u;
    if (version == 2) {
        // Half waves: two values a pulse.
        data.push_back(static_cast<std::uint8_t>(scaled / 2));
        data.push_back(static_cast<std::uint8_t>(scaled - scaled / 2));
    } else {
        data.push_back(static_cast<std::uint8_t>(scaled));
    }
    return *this;
}

TapEncoder &TapEncoder::pause(std::uint32_t length)
{
    // Version 2 halves it, as every pulse; version 0 stores no length,
    // and an overflow stands for 2500 units there.
    const std::uint32_t halves = version == 2 ? 2 : 1;
    const std::uint32_t part = length / halves;
    cycles += version == 0 ? 20000u : part * halves;
    for (std::uint32_t half = 0; half < halves; ++half) {
        data.push_back(0);
        if (version != 0) {
            data.push_back(static_cast<std::uint8_t>(part & 0xFF));
            data.push_back(static_cast<std::uint8_t>(part >> 8 & 0xFF));
            data.push_back(static_cast<std::uint8_t>(part >> 16 & 0xFF));
        }
    }
    return *this;
}

TapEncoder &TapEncoder::pilot(unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        pulse(short_units);
    return *this;
}

TapEncoder &TapEncoder::byte(std::uint8_t value, bool good_parity)
{
    pulse(long_units).pulse(medium_units);
    unsigned check = 1;
    for (int i = 0; i < 9; ++i) {
        unsigned bit;
        if (i < 8) {
            bit = value >> i & 1;
            check ^= bit;
        } else {
            bit = good_parity ? check : check ^ 1;
        }
        if (bit)
            pulse(medium_units).pulse(short_units);
        else
            pulse(short_units).pulse(medium_units);
    }
    return *this;
}

TapEncoder &TapEncoder::end_of_data()
{
    return pulse(long_units).pulse(short_units);
}

TapEncoder &TapEncoder::copy(const Bytes &bytes, bool repeated, int bad_checksum)
{
    for (unsigned count = 9; count >= 1; --count)
        byte(static_cast<std::uint8_t>((repeated ? 0x00 : 0x80) | count));
    std::uint8_t sum = 0;
    for (const std::uint8_t value : bytes) {
        byte(value);
        sum ^= value;
    }
    byte(static_cast<std::uint8_t>(sum ^ bad_checksum));
    return end_of_data();
}

TapEncoder &TapEncoder::block(const Bytes &bytes, unsigned pilot_pulses, bool bad_first, bool bad_second)
{
    pilot(pilot_pulses);
    copy(bytes, false, bad_first ? 0x55 : 0);
    pilot(79);
    copy(bytes, true, bad_second ? 0x55 : 0);
    return pilot(78);
}

Bytes TapEncoder::header_block(std::uint8_t type, const std::string &name, unsigned start, unsigned end)
{
    Bytes header(192, 0x20);
    header[0] = type;
    header[1] = static_cast<std::uint8_t>(start & 0xFF);
    header[2] = static_cast<std::uint8_t>(start >> 8);
    header[3] = static_cast<std::uint8_t>(end & 0xFF);
    header[4] = static_cast<std::uint8_t>(end >> 8);
    std::memcpy(&header[5], name.data(), name.size() < 16 ? name.size() : 16);
    return header;
}

TapEncoder &TapEncoder::program(std::uint8_t type, const std::string &name, unsigned start, const Bytes &bytes)
{
    // The ROM's pilots: 0x6A00 pulses before a header, 0x1A00 before data.
    block(header_block(type, name, start, start + static_cast<unsigned>(bytes.size())), 0x6A00);
    pause(300000);
    return block(bytes, 0x1A00);
}

Bytes TapEncoder::image() const
{
    Bytes out = text_bytes("C64-TAPE-RAW");
    out.push_back(static_cast<std::uint8_t>(version));
    out.push_back(0); // C64
    out.push_back(0); // PAL
    out.push_back(0);
    const std::uint32_t size = static_cast<std::uint32_t>(data.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(size >> (8 * i) & 0xFF));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::string pal_seconds(std::uint64_t cycles)
{
    // A PAL C64 runs at 985,248 cycles a second.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(cycles) / 985248);
    return text;
}
