// Decodes the GCR bits of a 1541 track into its sectors: the sync marks,
// then each header block and the data block after it, as the drive reads.
#include "formats/gcr.h"

#include <cstring>

const std::uint8_t gcr_code_of_nibble[16] = {
    0x0A, 0x0B, 0x12, 0x13, 0x0E, 0x0F, 0x16, 0x17, 0x09, 0x19, 0x1A, 0x1B, 0x0D, 0x1D, 0x1E, 0x15,
};

#define NO 0xFF
const std::uint8_t gcr_nibble_of_code[32] = {
    NO, NO,  NO,  NO,  NO, NO,  NO,  NO,  NO,  0x8, 0x0, 0x1, NO, 0xC, 0x4, 0x5, //
    NO, NO,  0x2, 0x3, NO, 0xF, 0x6, 0x7, NO,  0x9, 0xA, 0xB, NO, 0xD, 0xE, NO,  //
};
#undef NO

namespace {

// The ring of a track's bits: bit k is bit first + k mod bits of the bytes.
struct Ring {
    const std::uint8_t *bytes;
    std::size_t first;
    std::size_t bits;

    unsigned at(std::size_t k) const
    {
        const std::size_t place = first + k % bits;
        return bytes[place >> 3] >> (7 - (place & 7)) & 1u;
    }
};

// Decodes up to count bytes from bit k on into out; returns how many came
// before the first code that stands for no value (count when none did).
std::size_t decode_bytes(const Ring &ring, std::size_t k, std::size_t count, std::uint8_t *out)
{
    for (std::size_t i = 0; i < count; ++i) {
        unsigned byte = 0;
        for (int half = 0; half < 2; ++half) {
            unsigned code = 0;
            for (int b = 0; b < 5; ++b)
                code = code << 1 | ring.at(k++);
            const std::uint8_t nibble = gcr_nibble_of_code[code];
            if (nibble == 0xFF)
                return i;
            byte = byte << 4 | nibble;
        }
        out[i] = static_cast<std::uint8_t>(byte);
    }
    return count;
}

// Where each block after a sync starts: the first 0 bit after ten or more
// 1 bits, in ring order. A ring of 1 bits only has none.
std::vector<std::size_t> sync_ends(const Ring &ring, bool wrap, bool &all_sync)
{
    std::vector<std::size_t> ends;
    std::size_t zero = 0;
    while (zero < ring.bits && ring.at(zero))
        ++zero;
    all_sync = zero == ring.bits;
    if (all_sync)
        return ends;
    // From a 0 bit once round, back to it, so that a sync that runs over
    // the ring's end is found once; a read that does not wrap starts at 0.
    const std::size_t from = wrap ? zero : 0;
    const std::size_t to = wrap ? zero + ring.bits : ring.bits;
    std::size_t run = 0;
    for (std::size_t k = from; k < to + (wrap ? 1 : 0); ++k) {
        if (ring.at(k)) {
            ++run;
            continue;
        }
        if (run >= gcr_sync_bits)
            ends.push_back(k % ring.bits);
        run = 0;
    }
    if (wrap && !ends.empty() && ends.back() == zero % ring.bits && ends.size() > 1) {
        // The sync that ends at the starting bit is the ring's first block.
        ends.insert(ends.begin(), ends.back());
        ends.pop_back();
    }
    return ends;
}

bool header_at(const Ring &ring, std::size_t k, std::uint8_t header[gcr_header_bytes], bool &whole)
{
    const std::size_t decoded = decode_bytes(ring, k, gcr_header_bytes, header);
    whole = decoded == gcr_header_bytes;
    return decoded >= 1 && header[0] == gcr_header_mark;
}

} // namespace

GcrTrack decode_gcr_track(const std::uint8_t *bytes, std::size_t first, std::size_t bits)
{
    GcrTrack track{};
    if (bits == 0)
        return track;
    const Ring ring{bytes, first, bits};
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
    const Ring ring{bytes, 0, bits};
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
