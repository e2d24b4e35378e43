// A T64 tape from a few bytes, for the disk target and its seeds: a header
// and one entry that the tape repeats, one byte of input an entry for where
// its data starts, so that an input of 64 KiB is a tape of 65,535 entries
// and the fuzzer's short inputs stay short tapes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The disk target's first byte, modulo 16, for a tape: as its bytes, or
// as a description.
inline constexpr unsigned fuzz_raw_tape_pick = 14;
inline constexpr unsigned fuzz_described_tape_pick = 15;

// What the description holds, after the pick byte; each number least
// significant byte first. A short input reads as if zeros followed.
struct TapeDescription {
    unsigned slots; // two bytes: the header's count of directory slots (its byte 34)
    unsigned used;  // two bytes: its count of entries in use (36); that many
                    // entries follow the header, or as many as there are steps
    std::uint8_t entry[32]; // the first entry, as a directory slot holds it
    // Then one step for each entry: its offset is the one before it (the
    // first entry's for the first) plus the step as a signed byte; then
    // the tape's bytes after the directory, as they stand.
    std::vector<std::uint8_t> steps;
};
inline constexpr std::size_t tape_description_size = 4 + 32;

inline constexpr char fuzz_tape_signature[] = "C64 tape image file";

// The tape that data describes: the header with the signature, the
// entries, and the bytes that follow them.
inline std::vector<std::uint8_t> described_tape(const std::uint8_t *data, std::size_t size)
{
    const auto byte = [&](std::size_t at) -> unsigned { return at < size ? data[at] : 0; };
    const std::size_t rest = size > tape_description_size ? size - tape_description_size : 0;
    const std::size_t used = byte(2) | byte(3) << 8;
    const std::size_t entries = used < rest ? used : rest;
    const std::uint8_t *steps = data + tape_description_size;
    std::vector<std::uint8_t> tape(64 + 32 * entries + rest - entries, 0);
    for (std::size_t i = 0; i + 1 < sizeof fuzz_tape_signature; ++i)
        tape[i] = static_cast<std::uint8_t>(fuzz_tape_signature[i]);
    tape[33] = 0x02; // version 2.00
    for (std::size_t i = 0; i < 4; ++i)
        tape[34 + i] = static_cast<std::uint8_t>(byte(i));
    for (std::size_t i = 40; i < 64; ++i)
        tape[i] = ' ';
    std::uint32_t offset = byte(12) | byte(13) << 8 | byte(14) << 16 | static_cast<std::uint32_t>(byte(15)) << 24;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t at = 64 + 32 * i;
        for (std::size_t j = 0; j < 32; ++j)
            tape[at + j] = static_cast<std::uint8_t>(byte(4 + j));
        // A signed step, in the unsigned arithmetic that wraps.
        const std::uint32_t step = steps[i];
        offset += step < 0x80 ? step : step - 0x100;
        for (std::size_t j = 0; j < 4; ++j)
            tape[at + 8 + j] = static_cast<std::uint8_t>(offset >> 8 * j);
    }
    for (std::size_t i = entries; i < rest; ++i)
        tape[64 + 32 * entries + i - entries] = steps[i];
    return tape;
}

// The bytes of a description, for the seeds: the disk target's input
// after its pick byte.
inline std::vector<std::uint8_t> tape_description(const TapeDescription &tape, const std::vector<std::uint8_t> &after)
{
    std::vector<std::uint8_t> bytes;
    for (unsigned number : {tape.slots, tape.used}) {
        bytes.push_back(static_cast<std::uint8_t>(number & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(number >> 8 & 0xFF));
    }
    bytes.insert(bytes.end(), tape.entry, tape.entry + 32);
    bytes.insert(bytes.end(), tape.steps.begin(), tape.steps.end());
    bytes.insert(bytes.end(), after.begin(), after.end());
    return bytes;
}
