// The disk that a G64's, G71's or NIB's GCR tracks hold: their sectors laid
// out as a D64's or D71's with an error byte each, and the map of the tracks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disk/disk_geometry.h"
#include "formats/g64.h"
#include "formats/nib.h"

// Why a track's bytes were not read, or not all of them.
enum TrackProblem { /* ORDER TRACKPROBLEM */
    TRACK_READ,
    TRACK_OUTSIDE,  // its offset or its bytes lie outside the file's track data
    TRACK_OVERLAPS, // its bytes overlap an earlier track's
    TRACK_TOO_LONG, // longer than the longest the header states: read to that
    TRACK_CUT       // the file ends inside its bytes
};

// What one track (or half track) of the image held.
struct TrackReport {
    unsigned track;
    bool half;
    bool spare; // a G71's first side past track 35: named so, shown only if it holds more than gaps
    int speed; // the zone, or -1 for a map of a zone a byte
    TrackProblem problem;
    unsigned stated_length; // TRACK_TOO_LONG: the track's; longest: the header's
    unsigned longest;
    unsigned overlapped_track; // TRACK_OVERLAPS
    bool overlapped_half;
    bool read;                  // its bits were decoded
    unsigned expected;          // sectors on the drive's layout; 0 past it or for a half track
    unsigned whole;             // sectors of the layout read whole
    unsigned syncs;
    bool all_sync;
    bool no_headers; // bits but no header block: a format of another kind
    std::vector<unsigned> missing, header_errors, data_missing, data_errors, other_ids, doubled;
    unsigned extra; // headers naming another track, or a sector it does not have
};

struct GcrDisk {
    const char *kind; // "G64", "G71", "NIB"
    DiskFormat format;
    // The sectors in the layout of format, one error byte a block after
    // them (1 read whole, else the DOS's: 2 no header, 3 no sync, 4 no
    // data block, 5 data checksum, 9 header checksum, 11 another disk's ID).
    std::vector<std::uint8_t> image;
    std::vector<TrackReport> tracks; // in the image's order
    bool tables_cut;
};

GcrDisk decode_g64_disk(const G64Image &g64);
GcrDisk decode_nib_disk(const NibImage &nib);

// The track map: a first line of the tracks and sectors, a line for each
// track that lost or doubled a sector or holds no sector format, then the
// speed zones and the half tracks; each without its line end.
std::vector<std::string> track_map_lines(const GcrDisk &disk);

// Whether the image is a G64, G71 or NIB by its signature, whatever its
// name, and the disk of such an image.
bool is_gcr_image(const FileImage &image);
GcrDisk decode_gcr_image(const FileImage &image);
