// Reads a G64's or G71's header and tables and where each half track's
// bytes are; offsets and lengths come from the file and may say anything.
#include "formats/g64.h"

#include <algorithm>
#include <cstring>

static bool has_signature(const FileImage &image, const char *signature)
{
    return image_holds(image, 0, g64_signature_length) &&
           std::memcmp(image.bytes, signature, g64_signature_length) == 0;
}

bool has_g64_signature(const FileImage &image)
{
    return has_signature(image, g64_signature);
}

bool has_g71_signature(const FileImage &image)
{
    return has_signature(image, g71_signature);
}

static std::uint32_t le32(const FileImage &image, std::int64_t at)
{
    return static_cast<std::uint32_t>(image_le16(image, at)) |
           static_cast<std::uint32_t>(image_le16(image, at + 2)) << 16;
}

G64Image parse_g64(const FileImage &image)
{
    G64Image g64{};
    g64.is_1571 = has_g71_signature(image);
    g64.version = image_byte(image, g64_version);
    g64.entries = image_byte(image, g64_entries);
    g64.longest_track = image_le16(image, g64_longest_track);
    const std::int64_t speeds = g64_track_offsets + g64_table_entry_size * g64.entries;
    const std::int64_t tables_end = speeds + g64_table_entry_size * g64.entries;
    unsigned held = g64.entries;
    if (!image_holds(image, 0, tables_end)) {
        g64.tables_cut = true;
        const std::int64_t room = image.size - speeds;
        held = room > 0 ? static_cast<unsigned>(std::min<std::int64_t>(room / g64_table_entry_size, held)) : 0;
    }
    for (unsigned i = 0; i < held; ++i) {
        const std::uint32_t offset = le32(image, g64_track_offsets + g64_table_entry_size * i);
        if (offset == 0)
            continue;
        G64Track track{};
        const unsigned side_entry = g64.is_1571 && i >= g71_side_entries ? i - g71_side_entries : i;
        const unsigned first = g64.is_1571 && i >= g71_side_entries ? g71_first_track_of_side_two : 1;
        track.track = first + side_entry / 2;
        track.half = side_entry % 2 == 1;
        track.spare = g64.is_1571 && i < g71_side_entries && track.track > g71_first_track_of_side_two - 1;
        track.offset = offset;
        track.speed = le32(image, speeds + g64_table_entry_size * i);
        track.length = image_le16(image, static_cast<std::int64_t>(offset) + g64_track_length);
        const std::int64_t start = static_cast<std::int64_t>(offset) + g64_track_bytes;
        std::size_t length = track.length;
        if (track.length > g64.longest_track) {
            track.problem = G64_TRACK_TOO_LONG;
            length = g64.longest_track;
        }
        if (offset < tables_end || !image_holds(image, start, static_cast<std::int64_t>(length))) {
            track.problem = G64_TRACK_OUTSIDE;
            length = 0;
        }
        track.bytes = length > 0 ? image.bytes + start : nullptr;
        track.bytes_read = length;
        g64.tracks.push_back(track);
    }
    // A track whose bytes begin inside an earlier one's (by offset) is not
    // read: one sort finds every overlap.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < g64.tracks.size(); ++i)
        if (g64.tracks[i].bytes)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return g64.tracks[a].offset < g64.tracks[b].offset; });
    std::int64_t reach = 0;
    std::size_t reacher = 0;
    for (std::size_t i : order) {
        G64Track &track = g64.tracks[i];
        const std::int64_t end = static_cast<std::int64_t>(track.offset) + g64_track_bytes +
                                 static_cast<std::int64_t>(track.bytes_read);
        if (track.offset < reach) {
            track.problem = G64_TRACK_OVERLAPS;
            track.overlapped_track = g64.tracks[reacher].track;
            track.overlapped_half = g64.tracks[reacher].half;
            track.bytes = nullptr;
            track.bytes_read = 0;
            continue;
        }
        reach = end;
        reacher = i;
    }
    return g64;
}
