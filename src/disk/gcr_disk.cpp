// Lays the sectors decoded from a G64's, G71's or NIB's tracks out as the
// D64 or D71 that the disk reader reads, and says what each track held.
#include "disk/gcr_disk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "formats/gcr.h"

namespace {

// The error bytes a D64 keeps for each block, by the DOS error they stand for.
constexpr std::uint8_t error_none = 1;
constexpr std::uint8_t error_no_header = 2;   // 20
constexpr std::uint8_t error_no_sync = 3;     // 21
constexpr std::uint8_t error_no_data = 4;     // 22
constexpr std::uint8_t error_data_sum = 5;    // 23
constexpr std::uint8_t error_header_sum = 9;  // 27
constexpr std::uint8_t error_disk_id = 11;    // 29

// One track's bits as either image holds them.
struct RawTrack {
    TrackReport report;
    const std::uint8_t *bytes;
    std::size_t first_bit;
    std::size_t bits;
};

// The speed zone that the drive writes each track at; a 1571's second
// side repeats the first's.
int standard_zone(DiskFormat format, unsigned track)
{
    const unsigned side = format == DISK_D71 && track > 35 ? track - 35 : track;
    return side <= 17 ? 3 : side <= 24 ? 2 : side <= 30 ? 1 : 0;
}

// How well a read sector holds: the best read of each sector is kept.
int rank(const GcrSector &sector)
{
    if (!sector.header_ok)
        return 0;
    return sector.data_ok ? 3 : sector.data_found ? 2 : 1;
}

GcrDisk decode_tracks(const char *kind, bool is_1571, std::vector<RawTrack> &raws)
{
    GcrDisk disk{};
    disk.kind = kind;
    std::vector<GcrTrack> decoded(raws.size());
    unsigned highest = 0; // the highest track whose own sectors were found
    for (std::size_t i = 0; i < raws.size(); ++i) {
        RawTrack &raw = raws[i];
        if (raw.report.half || raw.bits == 0)
            continue;
        decoded[i] = decode_gcr_track(raw.bytes, raw.first_bit, raw.bits);
        raw.report.read = true;
        for (const GcrSector &sector : decoded[i].sectors)
            if (sector.header_ok && sector.track == raw.report.track)
                highest = std::max(highest, raw.report.track);
    }
    disk.format = is_1571 ? DISK_D71 : highest > 40 ? DISK_D64_42 : highest > 35 ? DISK_D64_40 : DISK_D64_35;
    const std::int32_t blocks = disk_blocks(disk.format);
    const std::size_t data_size = static_cast<std::size_t>(blocks) * disk_block_size;
    disk.image.assign(data_size + static_cast<std::size_t>(blocks), 0);
    std::uint8_t *errors = disk.image.data() + data_size;
    std::fill(errors, errors + blocks, error_no_sync);
    // The disk's ID, as the drive takes it from the header of the
    // directory's track, sector 0: a sector whose header holds another is
    // refused as another disk's (DOS error 29). None is checked without it.
    bool id_known = false;
    std::uint8_t disk_id[2] = {};
    for (std::size_t i = 0; i < raws.size() && !id_known; ++i) {
        if (!raws[i].report.read || raws[i].report.spare ||
            raws[i].report.track != disk_geometries[disk.format].header_track)
            continue;
        for (const GcrSector &sector : decoded[i].sectors)
            if (!id_known && sector.header_ok && sector.track == raws[i].report.track &&
                sector.sector == disk_geometries[disk.format].header_sector) {
                id_known = true;
                std::memcpy(disk_id, sector.id, sizeof disk_id);
            }
    }
    std::vector<bool> placed(static_cast<std::size_t>(disk_geometries[disk.format].tracks) + 1);
    for (std::size_t i = 0; i < raws.size(); ++i) {
        TrackReport &report = raws[i].report;
        if (!report.read)
            continue;
        const GcrTrack &track = decoded[i];
        report.syncs = track.syncs;
        report.all_sync = track.all_sync;
        report.no_headers = track.sectors.empty();
        const unsigned number = report.track;
        const bool in_layout = number < placed.size() && !placed[number] && !report.spare;
        report.expected = in_layout ? disk_sectors_on(disk.format, number) : 0;
        if (in_layout)
            placed[number] = true;
        // The best read of each sector, and how often it was found.
        std::vector<int> best(report.expected, -1);
        std::vector<unsigned> found(report.expected, 0);
        for (std::size_t s = 0; s < track.sectors.size(); ++s) {
            const GcrSector &sector = track.sectors[s];
            if (sector.track != number || sector.sector >= report.expected) {
                ++report.extra;
                continue;
            }
            if (sector.header_ok)
                ++found[sector.sector];
            int &kept = best[sector.sector];
            if (kept < 0 || rank(sector) > rank(track.sectors[static_cast<std::size_t>(kept)]))
                kept = static_cast<int>(s);
        }
        for (unsigned s = 0; s < report.expected; ++s) {
            const std::int32_t block = disk_block(disk.format, number, s);
            std::uint8_t &error = errors[block];
            if (found[s] > 1)
                report.doubled.push_back(s);
            if (best[s] < 0) {
                error = track.syncs == 0 ? error_no_sync : error_no_header;
                report.missing.push_back(s);
                continue;
            }
            const GcrSector &sector = track.sectors[static_cast<std::size_t>(best[s])];
            if (rank(sector) > 0 && id_known && std::memcmp(sector.id, disk_id, sizeof disk_id) != 0) {
                error = error_disk_id;
                report.other_ids.push_back(s);
                continue;
            }
            switch (rank(sector)) {
            case 0:
                error = error_header_sum;
                report.header_errors.push_back(s);
                continue;
            case 1:
                error = error_no_data;
                report.data_missing.push_back(s);
                continue;
            case 2:
                error = error_data_sum;
                report.data_errors.push_back(s);
                break;
            default:
                error = error_none;
                ++report.whole;
                break;
            }
            std::memcpy(disk.image.data() + static_cast<std::size_t>(block) * disk_block_size, sector.data,
                        gcr_sector_bytes);
        }
    }
    for (RawTrack &raw : raws)
        disk.tracks.push_back(raw.report);
    return disk;
}

TrackReport report_of(unsigned track, bool half, int speed)
{
    TrackReport report{};
    report.track = track;
    report.half = half;
    report.speed = speed;
    return report;
}

} // namespace

GcrDisk decode_g64_disk(const G64Image &g64)
{
    std::vector<RawTrack> raws;
    for (const G64Track &track : g64.tracks) {
        RawTrack raw{};
        raw.report = report_of(track.track, track.half, track.speed < g64_zones ? static_cast<int>(track.speed) : -1);
        raw.report.spare = track.spare;
        raw.report.problem = track.problem == G64_TRACK_OUTSIDE    ? TRACK_OUTSIDE
                             : track.problem == G64_TRACK_OVERLAPS ? TRACK_OVERLAPS
                             : track.problem == G64_TRACK_TOO_LONG ? TRACK_TOO_LONG
                                                                   : TRACK_READ;
        raw.report.stated_length = track.length;
        raw.report.longest = g64.longest_track;
        raw.report.overlapped_track = track.overlapped_track;
        raw.report.overlapped_half = track.overlapped_half;
        raw.bytes = track.bytes;
        raw.bits = track.bytes_read * 8;
        raws.push_back(raw);
    }
    GcrDisk disk = decode_tracks(g64.is_1571 ? "G71" : "G64", g64.is_1571, raws);
    disk.tables_cut = g64.tables_cut;
    return disk;
}

GcrDisk decode_nib_disk(const NibImage &nib)
{
    std::vector<RawTrack> raws;
    for (const NibTrack &track : nib.tracks) {
        RawTrack raw{};
        raw.report = report_of(track.track, track.half, static_cast<int>(track.speed));
        raw.bytes = track.bytes;
        if (track.bytes_read < static_cast<std::size_t>(nib_track_size))
            raw.report.problem = track.bytes ? TRACK_CUT : TRACK_OUTSIDE;
        // More than one turn of the disk was read: the track is one turn
        // from its first header to where that header comes round again.
        const std::size_t bits = track.bytes_read * 8;
        std::size_t first = 0;
        std::size_t turn = bits;
        if (!track.half && bits > 0 && !gcr_revolution(track.bytes, bits, first, turn)) {
            first = 0;
            turn = bits;
        }
        raw.first_bit = first;
        raw.bits = turn;
        raws.push_back(raw);
    }
    return decode_tracks("NIB", false, raws);
}

namespace {

std::string number_list(const std::vector<unsigned> &numbers)
{
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += i + 1 == numbers.size() ? " and " : ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

// "1-17, 19 and 21-35": runs of numbers in order.
std::string number_runs(const std::vector<unsigned> &numbers)
{
    std::vector<std::string> runs;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        runs.push_back(j == i ? std::to_string(numbers[i])
                              : std::to_string(numbers[i]) + "-" + std::to_string(numbers[j]));
        i = j + 1;
    }
    std::string text;
    for (std::size_t i = 0; i < runs.size(); ++i)
        text += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + runs[i];
    return text;
}

// "sector 3 missing", "sectors 3 and 4 missing"; "" for none.
std::string sectors_part(const std::vector<unsigned> &sectors, const char *what)
{
    if (sectors.empty())
        return "";
    return std::string(sectors.size() == 1 ? "sector " : "sectors ") + number_list(sectors) + " " + what;
}

std::string track_name(unsigned track, bool half)
{
    return std::to_string(track) + (half ? ".5" : "");
}

std::string track_name(const TrackReport &report)
{
    return track_name(report.track, report.half) + (report.spare ? " of side one" : "");
}

std::vector<std::string> track_parts(const TrackReport &report)
{
    std::vector<std::string> parts;
    char text[160];
    switch (report.problem) {
    case TRACK_READ: break;
    case TRACK_OUTSIDE: parts.emplace_back("its bytes lie outside the file's track data; not read"); break;
    case TRACK_OVERLAPS:
        parts.push_back("its bytes overlap track " + track_name(report.overlapped_track, report.overlapped_half) +
                        "'s; not read");
        break;
    case TRACK_TOO_LONG:
        std::snprintf(text, sizeof text, "%u bytes long, past the longest the header states (%u); read to that",
                      report.stated_length, report.longest);
        parts.emplace_back(text);
        break;
    case TRACK_CUT: parts.emplace_back("the file ends inside it"); break;
    }
    if (!report.read)
        return parts;
    if (report.all_sync)
        parts.emplace_back("sync all round, no sector (a protection track)");
    else if (report.syncs == 0)
        parts.emplace_back("no sync mark, no sector (unformatted, or a protection track)");
    else if (report.no_headers)
        parts.emplace_back("no sector format (a protection track)");
    const bool no_format = report.all_sync || report.syncs == 0 || report.no_headers;
    if (report.expected > 0 && report.missing.size() == report.expected) {
        // Said by the format's part, or by the problem, where there is one.
        if (!no_format)
            parts.push_back("all " + std::to_string(report.expected) + " sectors missing");
    } else {
        parts.push_back(sectors_part(report.missing, "missing"));
    }
    if (!report.header_errors.empty())
        parts.push_back(sectors_part(report.header_errors, "with a header checksum error"));
    if (!report.data_missing.empty())
        parts.push_back(sectors_part(report.data_missing, "without a data block"));
    if (!report.data_errors.empty())
        parts.push_back(sectors_part(report.data_errors, "with a data checksum error"));
    if (!report.other_ids.empty())
        parts.push_back(sectors_part(report.other_ids, "with another disk's ID in its header"));
    if (!report.doubled.empty())
        parts.push_back(sectors_part(report.doubled, report.doubled.size() == 1 ? "found twice or more"
                                                                                : "each found twice or more"));
    if (report.extra > 0 && report.expected > 0) {
        std::snprintf(text, sizeof text, "%u extra sector header%s (another track's, or a sector past %u)",
                      report.extra, report.extra == 1 ? "" : "s", report.expected - 1);
        parts.emplace_back(text);
    } else if (report.extra > 0) {
        std::snprintf(text, sizeof text, "%u sector header%s, on a track that the disk does not have", report.extra,
                      report.extra == 1 ? "" : "s");
        parts.emplace_back(text);
    }
    parts.erase(std::remove(parts.begin(), parts.end(), std::string()), parts.end());
    return parts;
}

} // namespace

std::vector<std::string> track_map_lines(const GcrDisk &disk)
{
    std::vector<std::string> lines;
    unsigned tracks = 0;
    unsigned whole = 0;
    for (const TrackReport &report : disk.tracks)
        if (!report.half && !report.spare) {
            ++tracks;
            whole += report.whole;
        }
    char text[200];
    std::snprintf(text, sizeof text, "Track map of the %s: %u tracks, %u of %d sectors read whole", disk.kind,
                  tracks, whole, static_cast<int>(disk_blocks(disk.format)));
    lines.emplace_back(text);
    if (disk.tables_cut)
        lines.emplace_back("  the file ends inside its track tables: the tracks of the entries it holds are read");
    // A track of the layout that the image has no bits for.
    std::vector<bool> present(disk_geometries[disk.format].tracks + 1);
    for (const TrackReport &report : disk.tracks)
        if (!report.half && report.track < present.size())
            present[report.track] = true;
    std::vector<unsigned> absent;
    for (unsigned t = 1; t < present.size(); ++t)
        if (!present[t])
            absent.push_back(t);
    if (!absent.empty())
        lines.push_back(std::string(absent.size() == 1 ? "  track " : "  tracks ") + number_runs(absent) +
                        ": not in the image");
    // A line a track, and one for a run of tracks that say the same
    // ("tracks 36-42: ..."), so that a disk of many alike stays a few lines.
    std::string said;
    const TrackReport *run_first = nullptr;
    const TrackReport *run_last = nullptr;
    const auto end_run = [&] {
        if (!run_first)
            return;
        if (run_first == run_last)
            lines.push_back("  track " + track_name(*run_first) + ": " + said);
        else
            lines.push_back("  tracks " + track_name(run_first->track, run_first->half) + "-" +
                            track_name(run_last->track, run_last->half) + (run_first->spare ? " of side one" : "") +
                            ": " + said);
        run_first = nullptr;
    };
    std::vector<const TrackReport *> in_order;
    for (const bool halves : {false, true})
        for (const TrackReport &report : disk.tracks)
            if (report.half == halves)
                in_order.push_back(&report);
    for (const TrackReport *listed : in_order) {
        const TrackReport &report = *listed;
        // A spare track of a G71's first side that holds only gaps is no news.
        if (report.spare && report.syncs == 0 && !report.all_sync && report.problem == TRACK_READ)
            continue;
        const std::vector<std::string> parts = track_parts(report);
        std::string text;
        for (std::size_t i = 0; i < parts.size(); ++i)
            text += (i > 0 ? "; " : "") + parts[i];
        const bool continues = run_first && text == said && report.half == run_last->half &&
                               report.spare == run_last->spare && report.track == run_last->track + 1;
        if (!continues)
            end_run();
        if (text.empty())
            continue;
        if (!run_first) {
            run_first = &report;
            said = text;
        }
        run_last = &report;
    }
    end_run();
    // The speed zones in runs of tracks; a zone that is not the one a 1541
    // writes the track at shows as a run of its own.
    std::string speeds = "Speed zones:";
    bool standard = true;
    for (const TrackReport &report : disk.tracks)
        if (!report.half && !report.spare)
            standard = standard && report.speed == standard_zone(disk.format, report.track);
    for (std::size_t i = 0; i < disk.tracks.size();) {
        const TrackReport &report = disk.tracks[i];
        if (report.half || report.spare) {
            ++i;
            continue;
        }
        std::size_t end = i;
        for (std::size_t j = i + 1; j < disk.tracks.size(); ++j) {
            if (disk.tracks[j].half || disk.tracks[j].spare)
                continue;
            if (disk.tracks[j].speed != report.speed || disk.tracks[j].track != disk.tracks[end].track + 1)
                break;
            end = j;
        }
        const std::string zone = report.speed < 0 ? "a zone a byte" : std::to_string(report.speed);
        const unsigned last = disk.tracks[end].track;
        // Only the first run says "tracks": "3 on tracks 1-17, 2 on 18-24".
        const bool first_run = speeds.size() == 12;
        const std::string word = !first_run ? "" : last == report.track ? "track " : "tracks ";
        speeds += std::string(first_run ? " " : ", ") + zone + " on " + word +
                  (last == report.track ? std::to_string(last)
                                        : std::to_string(report.track) + "-" + std::to_string(last));
        i = end + 1;
    }
    if (tracks > 0)
        lines.push_back(speeds + (standard ? std::string(" (as a ") + disk_geometries[disk.format].drive +
                                                 " writes them)"
                                           : std::string()));
    std::vector<std::string> halves;
    for (const TrackReport &report : disk.tracks)
        if (report.half)
            halves.push_back(track_name(report.track, true));
    if (halves.empty())
        lines.emplace_back("Half tracks: none");
    else if (halves.size() <= 6) {
        std::string line = "Half tracks:";
        for (std::size_t i = 0; i < halves.size(); ++i)
            line += (i > 0 ? ", " : " ") + halves[i];
        lines.push_back(line);
    } else
        lines.push_back("Half tracks: " + std::to_string(halves.size()) + ", from " + halves.front() + " to " +
                        halves.back());
    return lines;
}

bool is_gcr_image(const FileImage &image)
{
    return has_g64_signature(image) || has_g71_signature(image) || has_nib_signature(image);
}

GcrDisk decode_gcr_image(const FileImage &image)
{
    if (has_nib_signature(image))
        return decode_nib_disk(parse_nib(image));
    return decode_g64_disk(parse_g64(image));
}
