// Decodes the GCR bits of a 1541 track into its sectors: the sync marks,
// then each header block and the data block after it, as the drive reads.
#include "formats/gcr.h"

#include <bit>
#include <cstring>

namespace {

// The byte that each 10 bits of GCR stand for, or -1 where either half is
// no code: two lookups of gcr_nibble_of_code in one.
struct ByteOfCodes {
    std::int16_t value[1024];
};
constexpr ByteOfCodes byte_of_codes_table()
{
    ByteOfCodes table{};
    for (unsigned bits = 0; bits < 1024; ++bits) {
        const std::uint8_t high = gcr_nibble_of_code[bits >> 5];
        const std::uint8_t low = gcr_nibble_of_code[bits & 31];
        table.value[bits] = high == gcr_no_code || low == gcr_no_code ? std::int16_t{-1}
                                                                      : static_cast<std::int16_t>(high << 4 | low);
    }
    return table;
}
constexpr ByteOfCodes byte_of_codes = byte_of_codes_table();

// The bits of a track laid out in a row from its ring's first bit, with
// the ring's start repeated after its end for as long as the longest block,
// so that a block that runs over the end is read straight on.
struct Row {
    std::vector<std::uint8_t> bytes;
    std::size_t bits; // of the ring

    // The 10 bits from bit k (bits past the row read as 0).
    unsigned ten(std::size_t k) const
    {
        const std::size_t at = k >> 3;
        unsigned window = 0;
        for (std::size_t i = 0; i < 3; ++i)
            window = window << 8 | (at + i < bytes.size() ? bytes[at + i] : 0u);
        return window >> (14 - (k & 7)) & 0x3FF;
    }
    unsigned bit(std::size_t k) const { return bytes[k >> 3] >> (7 - (k & 7)) & 1u; }
};

constexpr std::size_t longest_block_bits = gcr_data_bytes * 10 + 16;

Row row_of(const std::uint8_t *source, std::size_t first, std::size_t bits, bool wrap)
{
    Row row{{}, bits};
    const std::size_t total = bits + (wrap ? longest_block_bits : 0);
    row.bytes.assign((total + 7) / 8, 0);
    if (first % 8 == 0 && bits % 8 == 0 && bits >= longest_block_bits) {
        // Whole bytes, as a G64 holds them: two copies.
        const std::uint8_t *from = source + first / 8;
        std::memcpy(row.bytes.data(), from, bits / 8);
        std::memcpy(row.bytes.data() + bits / 8, from, row.bytes.size() - bits / 8);
        return row;
    }
    for (std::size_t k = 0; k < total; ++k) {
        const std::size_t place = first + k % bits;
        if (source[place >> 3] >> (7 - (place & 7)) & 1u)
            row.bytes[k >> 3] = static_cast<std::uint8_t>(row.bytes[k >> 3] | 0x80u >> (k & 7));
    }
    return row;
}

// Decodes up to count bytes from bit k on into out; returns how many came
// before the first code that stands for no value (count when none did).
std::size_t decode_bytes(const Row &row, std::size_t k, std::size_t count, std::uint8_t *out)
{
    for (std::size_t i = 0; i < count; ++i, k += 10) {
        const std::int16_t value = byte_of_codes.value[row.ten(k)];
        if (value < 0)
            return i;
        out[i] = static_cast<std::uint8_t>(value);
    }
    return count;
}

// Where each block after a sync starts: the first 0 bit after ten or more
// 1 bits, in order from the ring's first bit. On a ring, the 1 bits at its
// end run on into its first; a ring of 1 bits only has none.
std::vector<std::size_t> sync_ends(const Row &row, bool wrap, bool &all_sync)
{
    std::vector<std::size_t> ends;
    std::size_t run = 0;
    if (wrap) {
        while (run < row.bits && row.bit(row.bits - 1 - run))
            ++run;
    }
    all_sync = row.bits > 0 && run == row.bits;
    if (all_sync)
        return ends;
    // A byte at a time: a sync ends at a byte's first 0 bit; the 1 bits
    // after its last 0 bit start the next run (fewer than eight lie
    // between, too few for another sync).
    const std::size_t whole_bytes = (row.bits + 7) / 8;
    for (std::size_t at = 0; at < whole_bytes; ++at) {
        const std::uint8_t byte = row.bytes[at];
        if (byte == 0xFF) {
            run += 8;
            continue;
        }
        const unsigned leading = static_cast<unsigned>(std::countl_one(byte));
        const std::size_t end = at * 8 + leading;
        if (run + leading >= gcr_sync_bits && end < row.bits)
            ends.push_back(end);
        run = static_cast<std::size_t>(std::countr_one(byte));
    }
    return ends;
}

bool header_at(const Row &row, std::size_t k, std::uint8_t header[gcr_header_bytes], bool &whole)
{
    const std::size_t decoded = decode_bytes(row, k, gcr_header_bytes, header);
    whole = decoded == gcr_header_bytes;
    return decoded >= 1 && header[0] == gcr_header_mark;
}

} // namespace

GcrTrack decode_gcr_track(const std::uint8_t *bytes, std::size_t first, std::size_t bits)
{
    GcrTrack track{};
    if (bits == 0)
        return track;
    const Row ring = row_of(bytes, first, bits, true);
    const std::vector<std::size_t> ends = sync_ends(ring, true, track.all_sync);
    track.syncs = static_cast<unsigned>(ends.size());
    // The kind of each block by its first byte: a header, data, or another.
    std::vector<std::uint8_t> kinds(ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) {
        std::uint8_t mark = 0;
        kinds[i] = decode_bytes(ring, ends[i], 1, &mark) == 1 ? mark : 0;
    }
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (kinds[i] == gcr_data_mark) {
            const std::size_t before = i == 0 ? ends.size() - 1 : i - 1;
            if (ends.size() == 1 || kinds[before] != gcr_header_mark)
                ++track.data_without_header;
            continue;
        }
        if (kinds[i] != gcr_header_mark) {
            ++track.other_blocks;
            continue;
        }
        std::uint8_t header[gcr_header_bytes] = {};
        bool whole = false;
        header_at(ring, ends[i], header, whole);
        GcrSector sector{};
        sector.track = header[gcr_header_track];
        sector.sector = header[gcr_header_sector];
        sector.id[0] = header[gcr_header_id1];
        sector.id[1] = header[gcr_header_id2];
        sector.header_ok = whole && (header[gcr_header_checksum] ^ header[gcr_header_sector] ^
                                     header[gcr_header_track] ^ header[gcr_header_id1] ^
                                     header[gcr_header_id2]) == 0;
        sector.bit = ends[i];
        // Its data is the block after the next sync, as the drive reads it
        // after the header; any other block there means it has none.
        const std::size_t next = (i + 1) % ends.size();
        if (ends.size() > 1 && kinds[next] == gcr_data_mark) {
            std::uint8_t data[gcr_data_bytes] = {};
            const std::size_t decoded = decode_bytes(ring, ends[next], gcr_data_bytes, data);
            std::memcpy(sector.data, data + 1, gcr_sector_bytes);
            std::uint8_t sum = 0;
            for (std::size_t b = 1; b <= gcr_sector_bytes; ++b)
                sum = static_cast<std::uint8_t>(sum ^ data[b]);
            sector.data_found = true;
            sector.data_ok = decoded == gcr_data_bytes && sum == data[1 + gcr_sector_bytes];
        }
        track.sectors.push_back(sector);
    }
    return track;
}

bool gcr_revolution(const std::uint8_t *bytes, std::size_t bits, std::size_t &first, std::size_t &turn)
{
    if (bits == 0)
        return false;
    const Row ring = row_of(bytes, 0, bits, false);
    bool all_sync = false;
    const std::vector<std::size_t> ends = sync_ends(ring, false, all_sync);
    std::uint8_t key[gcr_header_bytes] = {};
    std::size_t at = 0;
    for (; at < ends.size(); ++at) {
        bool whole = false;
        // Only a block read whole before the end of the bits can be matched.
        if (ends[at] + gcr_header_bytes * 10 <= bits && header_at(ring, ends[at], key, whole) && whole)
            break;
    }
    for (std::size_t i = at + 1; i < ends.size(); ++i) {
        std::uint8_t header[gcr_header_bytes] = {};
        bool whole = false;
        if (ends[i] + gcr_header_bytes * 10 <= bits && header_at(ring, ends[i], header, whole) && whole &&
            std::memcmp(header, key, sizeof key) == 0) {
            first = ends[at];
            turn = ends[i] - ends[at];
            return true;
        }
    }
    return false;
}
