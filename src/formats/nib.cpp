// Reads a NIB's header and where each track read lies; the file may end
// anywhere, and its table may say anything.
#include "formats/nib.h"

#include <cstring>

bool has_nib_signature(const FileImage &image)
{
    return image_holds(image, 0, nib_signature_length) &&
           std::memcmp(image.bytes, nib_signature, nib_signature_length) == 0;
}

NibImage parse_nib(const FileImage &image)
{
    NibImage nib{};
    nib.version = image_byte(image, nib_version);
    nib.half_tracks = image_byte(image, nib_half_tracks_flag) == 1;
    for (unsigned i = 0; i < nib_most_entries; ++i) {
        const std::int64_t entry = nib_track_entries + 2 * static_cast<std::int64_t>(i);
        const unsigned half_track = image_byte(image, entry + nib_entry_half_track);
        if (half_track == 0)
            break;
        NibTrack track{};
        track.track = half_track / 2;
        track.half = half_track % 2 == 1;
        track.speed = image_byte(image, entry + nib_entry_density) & nib_zone_bits;
        const std::int64_t start = nib_track_data + nib_track_size * static_cast<std::int64_t>(i);
        const std::int64_t room = image.size - start;
        if (room > 0) {
            track.bytes = image.bytes + start;
            track.bytes_read = static_cast<std::size_t>(room < nib_track_size ? room : nib_track_size);
        }
        nib.tracks.push_back(track);
    }
    return nib;
}
