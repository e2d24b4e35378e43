// Reads a TAP's pulses as the C64's ROM loader does, from the format of
// its tape routines (Luigi Di Fraia's "Analyzing C64 tape loaders", the
// CBM ROM format): a pilot of short pulses, then bytes, each a new-data
// marker (long, medium), 8 bits least significant first and an odd check
// bit (short-medium a 0, medium-short a 1); the first nine a countdown,
// the last a checksum, and an end-of-data marker (long, short) after it.
// Each block is written twice, its second copy's countdown without bit 7.
#include "disk/tap_loader.h"

#include <cstddef>

// A pulse this long is a pause between stretches of pulses, not a part
// of them: some six times the ROM's long pulse.
static const std::uint32_t pause_cycles = 4000;

// Pulses that may begin a pilot: around the ROM's short pulse of 0x30
// units (384 cycles), on a tape slow or fast by a half.
static const std::uint32_t pilot_shortest = 200;
static const std::uint32_t pilot_longest = 900;


TapThresholds thresholds_from_pilot(std::uint32_t mean_short)
{
    // A medium pulse of the ROM's is 1.375 short ones, a long one 1.79:
    // the bounds lie half-way between, and as far again outside.
    const std::uint64_t m = mean_short;
    const std::uint64_t s = tap_rom_short_units, medium = tap_rom_medium_units, l = tap_rom_long_units;
    return TapThresholds{static_cast<std::uint32_t>(m * 6 / 10), static_cast<std::uint32_t>(m * (s + medium) / (2 * s)),
                         static_cast<std::uint32_t>(m * (medium + l) / (2 * s)),
                         static_cast<std::uint32_t>(m * 23 / 10)};
}

TapPulse classify_pulse(const TapThresholds &thresholds, std::uint32_t cycles)
{
    if (cycles < thresholds.shortest || cycles >= thresholds.longest)
        return PULSE_NONE;
    if (cycles < thresholds.short_medium)
        return PULSE_SHORT;
    return cycles < thresholds.medium_long ? PULSE_MEDIUM : PULSE_LONG;
}

namespace {

// The pulses one at a time, with one that can be handed back.
struct PulseStream {
    const FileImage &image;
    const TapHeader &header;
    TapCursor cursor = first_tap_pulse();
    std::uint64_t pulses = 0;
    bool held = false;
    std::uint32_t held_cycles = 0;
    std::uint64_t held_start = 0;

    bool next(std::uint32_t &cycles, std::uint64_t &start)
    {
        if (held) {
            held = false;
            cycles = held_cycles;
            start = held_start;
            return true;
        }
        start = cursor.cycles;
        if (!next_tap_pulse(image, header, cursor, cycles))
            return false;
        ++pulses;
        return true;
    }
    void hand_back(std::uint32_t cycles, std::uint64_t start)
    {
        held = true;
        held_cycles = cycles;
        held_start = start;
    }
};

// A run of pulses of about one length, which may be a pilot.
struct Run {
    std::uint64_t count = 0;
    std::uint64_t sum = 0;
    std::uint64_t start_cycle = 0;
    std::uint64_t end_cycle = 0;

    bool takes(std::uint32_t cycles) const
    {
        if (count == 0)
            return cycles >= pilot_shortest && cycles <= pilot_longest;
        // Within a quarter of the mean: a medium pulse is 37% longer.
        const std::uint64_t scaled = static_cast<std::uint64_t>(cycles) * count;
        const std::uint64_t difference = scaled > sum ? scaled - sum : sum - scaled;
        return difference * 4 <= sum;
    }
    void add(std::uint32_t cycles, std::uint64_t start)
    {
        if (count == 0)
            start_cycle = start;
        ++count;
        sum += cycles;
        end_cycle = start + cycles;
    }
    std::uint32_t mean() const { return static_cast<std::uint32_t>(sum / count); }
};

// The pulses since the last block: in runs that led to no block, and the
// rest; pauses are left out.
struct Gap {
    std::uint64_t pilot_pulses = 0;
    std::uint64_t other_pulses = 0;
    bool started = false;
    std::uint64_t start_cycle = 0;
    std::uint64_t end_cycle = 0;
    // Right after a block, a run of short pulses is its trailer.
    bool after_block = false;

    void cover(std::uint64_t start, std::uint64_t end)
    {
        if (!started) {
            started = true;
            start_cycle = start;
        }
        end_cycle = end;
    }
    void take_run(Run &run)
    {
        if (run.count == 0)
            return;
        if (after_block && !started) {
            after_block = false;
            run = Run{};
            return;
        }
        after_block = false;
        cover(run.start_cycle, run.end_cycle);
        (run.count >= tap_pilot_minimum ? pilot_pulses : other_pulses) += run.count;
        run = Run{};
    }
    void take_other(std::uint64_t count, std::uint64_t start, std::uint64_t end)
    {
        if (count == 0)
            return;
        after_block = false;
        cover(start, end);
        other_pulses += count;
    }
    // The stretch it makes, if it is one; the gap starts again.
    void close(std::vector<TapStretch> &stretches)
    {
        const std::uint64_t pulses = pilot_pulses + other_pulses;
        if (other_pulses >= tap_stretch_minimum)
            stretches.push_back({false, start_cycle, end_cycle, pulses});
        else if (pilot_pulses >= tap_leader_minimum)
            stretches.push_back({true, start_cycle, end_cycle, pulses});
        *this = Gap{};
    }
};

// A block's reading from the long pulse of its first marker on.
struct Attempt {
    bool is_block = false; // its countdown read
    TapBlock block{};
    std::uint64_t pulses = 0; // taken from the stream
    std::uint64_t end_cycle = 0;
};

struct BlockReader {
    PulseStream &stream;
    const TapThresholds thresholds;
    Attempt &attempt;

    // The next pulse's class; PULSE_NONE at the end of the tape too. A
    // pulse that fits no threshold goes back to the stream, to start the
    // search for the next pilot.
    TapPulse next()
    {
        std::uint32_t cycles;
        std::uint64_t start;
        if (!stream.next(cycles, start))
            return PULSE_NONE;
        const TapPulse pulse = classify_pulse(thresholds, cycles);
        if (pulse == PULSE_NONE) {
            stream.hand_back(cycles, start);
            return PULSE_NONE;
        }
        ++attempt.pulses;
        attempt.end_cycle = start + cycles;
        return pulse;
    }

    // One byte after its marker's medium pulse: false on a read error.
    bool byte(std::uint8_t &value, bool &parity_holds)
    {
        unsigned bits = 0;
        unsigned ones = 0;
        for (int i = 0; i < 9; ++i) {
            const TapPulse first = next();
            if (first != PULSE_SHORT && first != PULSE_MEDIUM)
                return false;
            const TapPulse second = next();
            unsigned bit;
            if (first == PULSE_SHORT && second == PULSE_MEDIUM)
                bit = 0;
            else if (first == PULSE_MEDIUM && second == PULSE_SHORT)
                bit = 1;
            else
                return false;
            ones += bit;
            if (i < 8)
                bits |= bit << i;
        }
        value = static_cast<std::uint8_t>(bits);
        // Odd parity: the eight bits and the check bit hold an odd number of ones.
        parity_holds = ones % 2 == 1;
        return true;
    }

    // The bytes up to the end-of-data marker or a read error.
    void read(std::uint64_t start_cycle)
    {
        std::vector<std::uint8_t> raw;
        TapPulse marker = PULSE_LONG; // taken by the search already
        ++attempt.pulses;
        attempt.block.start_cycle = start_cycle;
        attempt.block.end = BLOCK_CUT;
        while (marker == PULSE_LONG) {
            const TapPulse second = next();
            if (second == PULSE_SHORT) {
                attempt.block.end = BLOCK_WHOLE;
                break;
            }
            if (second != PULSE_MEDIUM)
                break;
            std::uint8_t value;
            bool parity_holds;
            if (!byte(value, parity_holds))
                break;
            if (raw.size() < tap_countdown_length) {
                const std::uint8_t first = raw.empty() ? value : raw[0];
                if (first != tap_first_countdown && first != tap_repeated_countdown)
                    return;
                if (value != first - raw.size())
                    return;
            }
            if (!parity_holds)
                ++attempt.block.parity_errors;
            raw.push_back(value);
            marker = next();
        }
        if (raw.size() < tap_countdown_length)
            return;
        attempt.is_block = true;
        TapBlock &block = attempt.block;
        block.repeated = raw[0] == tap_repeated_countdown;
        block.end_cycle = attempt.end_cycle;
        const std::size_t data = raw.size() - tap_countdown_length;
        if (block.end == BLOCK_WHOLE && data > 0) {
            block.bytes.assign(raw.begin() + tap_countdown_length, raw.end() - 1);
            std::uint8_t sum = 0;
            for (const std::uint8_t value : block.bytes)
                sum ^= value;
            block.checksum_holds = sum == raw.back();
        } else {
            block.bytes.assign(raw.begin() + tap_countdown_length, raw.end());
            block.checksum_holds = false;
        }
    }
};

} // namespace

TapReading read_tap_blocks(const FileImage &image, const TapHeader &header)
{
    TapReading reading{};
    PulseStream stream{image, header};
    Run run;
    Gap gap;
    std::uint32_t cycles;
    std::uint64_t start;
    while (stream.next(cycles, start)) {
        if (cycles >= pause_cycles) {
            gap.take_run(run);
            continue;
        }
        if (run.takes(cycles)) {
            run.add(cycles, start);
            continue;
        }
        if (run.count >= tap_pilot_minimum) {
            const TapThresholds thresholds = thresholds_from_pilot(run.mean());
            if (classify_pulse(thresholds, cycles) == PULSE_LONG) {
                Attempt attempt;
                BlockReader reader{stream, thresholds, attempt};
                reader.read(run.start_cycle);
                if (attempt.is_block) {
                    gap.close(reading.stretches);
                    gap.after_block = true;
                    run = Run{};
                    reading.blocks.push_back(std::move(attempt.block));
                } else {
                    gap.take_run(run);
                    const std::uint64_t end = attempt.end_cycle > start ? attempt.end_cycle : start + cycles;
                    gap.take_other(attempt.pulses, start, end);
                }
                continue;
            }
        }
        gap.take_run(run);
        if (run.takes(cycles))
            run.add(cycles, start);
        else
            gap.take_other(1, start, start + cycles);
    }
    gap.take_run(run);
    gap.close(reading.stretches);
    reading.total_cycles = stream.cursor.cycles;
    reading.pulses = stream.pulses;
    return reading;
}

namespace {

// A block and its repeated copy, as the loader takes them together.
struct Unit {
    const TapBlock *copy[2];
    TapCopies copies;
    const TapBlock *used;
};

TapCopy copy_state(const TapBlock *block)
{
    if (!block)
        return COPY_MISSING;
    if (block->end == BLOCK_CUT)
        return COPY_CUT;
    return block->checksum_holds && block->parity_errors == 0 ? COPY_HOLDS : COPY_BAD_CHECKSUM;
}

std::vector<Unit> pair_copies(const std::vector<TapBlock> &blocks)
{
    std::vector<Unit> units;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        Unit unit{{nullptr, nullptr}, {}, nullptr};
        if (!blocks[i].repeated) {
            unit.copy[0] = &blocks[i];
            if (i + 1 < blocks.size() && blocks[i + 1].repeated)
                unit.copy[1] = &blocks[++i];
        } else {
            unit.copy[1] = &blocks[i];
        }
        for (int c = 0; c < 2; ++c)
            unit.copies.copy[c] = copy_state(unit.copy[c]);
        // The first copy that holds, or the first there is.
        unit.copies.used = unit.copies.copy[0] == COPY_HOLDS ? 0
                           : unit.copies.copy[1] == COPY_HOLDS ? 1
                           : unit.copy[0]                      ? 0
                                                               : 1;
        unit.used = unit.copy[unit.copies.used];
        units.push_back(unit);
    }
    return units;
}

bool is_header(const Unit &unit)
{
    const std::vector<std::uint8_t> &bytes = unit.used->bytes;
    if (bytes.size() < tap_header_name + tap_name_length)
        return false;
    const unsigned type = bytes[tap_header_type];
    const bool header_type = type == tap_basic_program || type == tap_program || type == tap_data_header ||
                             type == tap_end_of_tape;
    return header_type && (bytes.size() == tap_header_size || unit.used->end == BLOCK_CUT);
}

bool is_data_block(const Unit &unit)
{
    const std::vector<std::uint8_t> &bytes = unit.used->bytes;
    return bytes.size() == tap_header_size && bytes[tap_header_type] == tap_data_block;
}

bool holds(const TapCopies &copies)
{
    return copies.copy[copies.used] == COPY_HOLDS;
}

std::uint64_t unit_start(const Unit &unit)
{
    return (unit.copy[0] ? unit.copy[0] : unit.copy[1])->start_cycle;
}

std::uint64_t unit_end(const Unit &unit)
{
    return (unit.copy[1] ? unit.copy[1] : unit.copy[0])->end_cycle;
}

TapFile file_from_header(const Unit &unit)
{
    const std::vector<std::uint8_t> &bytes = unit.used->bytes;
    TapFile file{};
    file.type = bytes[tap_header_type];
    file.start_address = bytes[tap_header_start] | bytes[tap_header_start + 1] << 8;
    file.end_address = bytes[tap_header_end] | bytes[tap_header_end + 1] << 8;
    for (std::size_t i = 0; i < tap_name_length; ++i)
        file.name[i] = bytes[tap_header_name + i];
    // The ROM fills a name with blanks.
    file.name_length = tap_name_length;
    while (file.name_length > 0 && file.name[file.name_length - 1] == ' ')
        --file.name_length;
    file.header = unit.copies;
    file.data = TapCopies{{COPY_MISSING, COPY_MISSING}, 0};
    file.start_cycle = unit_start(unit);
    file.end_cycle = unit_end(unit);
    return file;
}

} // namespace

TapContents read_tap(const FileImage &image)
{
    TapContents contents{};
    contents.header = parse_tap_header(image);
    const TapReading reading = read_tap_blocks(image, contents.header);
    contents.stretches = reading.stretches;
    contents.total_cycles = reading.total_cycles;
    const std::vector<Unit> units = pair_copies(reading.blocks);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Unit &unit = units[i];
        if (!is_header(unit)) {
            // Data that no header announced: kept as it is, to be written out.
            TapFile file{};
            file.header = TapCopies{{COPY_MISSING, COPY_MISSING}, 0};
            file.data = unit.copies;
            file.has_data = true;
            file.bytes = unit.used->bytes;
            file.start_cycle = unit_start(unit);
            file.end_cycle = unit_end(unit);
            contents.files.push_back(std::move(file));
            continue;
        }
        TapFile file = file_from_header(unit);
        const bool program = file.type == tap_basic_program || file.type == tap_program;
        if (program && i + 1 < units.size() && !is_header(units[i + 1])) {
            const Unit &data = units[++i];
            file.has_data = true;
            file.data = data.copies;
            file.bytes.reserve(data.used->bytes.size() + 2);
            file.bytes.push_back(static_cast<std::uint8_t>(file.start_address & 0xFF));
            file.bytes.push_back(static_cast<std::uint8_t>(file.start_address >> 8));
            file.bytes.insert(file.bytes.end(), data.used->bytes.begin(), data.used->bytes.end());
            file.end_cycle = unit_end(data);
        } else if (file.type == tap_data_header) {
            bool worst_set = false;
            while (i + 1 < units.size() && is_data_block(units[i + 1])) {
                const Unit &data = units[++i];
                if (file.data_blocks == 0 || (!worst_set && !holds(data.copies))) {
                    file.data = data.copies;
                    worst_set = !holds(data.copies);
                }
                ++file.data_blocks;
                const std::vector<std::uint8_t> &bytes = data.used->bytes;
                file.bytes.insert(file.bytes.end(), bytes.begin() + 1, bytes.end());
                file.end_cycle = unit_end(data);
            }
            file.has_data = file.data_blocks > 0;
            // A zero byte ends a data file: its last block is filled with them.
            if (file.has_data) {
                const std::size_t last = file.bytes.size() - (tap_header_size - 1);
                for (std::size_t at = last; at < file.bytes.size(); ++at) {
                    if (file.bytes[at] == 0) {
                        file.bytes.resize(at);
                        break;
                    }
                }
            }
        }
        contents.files.push_back(std::move(file));
    }
    if (contents.files.size() > tap_listed_files) {
        contents.files_left_out = contents.files.size() - tap_listed_files;
        contents.files.resize(tap_listed_files);
    }
    if (contents.stretches.size() > tap_listed_files) {
        contents.stretches_left_out = contents.stretches.size() - tap_listed_files;
        contents.stretches.resize(tap_listed_files);
    }
    return contents;
}

std::uint8_t tap_file_type_byte(const TapFile &file)
{
    return file.type == tap_data_header ? 0x81 : 0x82;
}
