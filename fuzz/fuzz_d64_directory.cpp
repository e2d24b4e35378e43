// libFuzzer target for the disk lister: the input is laid over track 18
// (header and directory) of a blank image, then over the tracks from 1 on.
// Its first byte chooses the image size, the form (a pipe's or a screen's)
// and the view (the stored one or the C64's).
#include <cstring>
#include <vector>

#include "cli/detect_file_kind.h"
#include "quiet_output.h"
#include "viewers/d64_lister.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // One of the four image sizes: 35 or 40 tracks, without or with error bytes.
    std::vector<std::uint8_t> disk(static_cast<std::size_t>(d64_sizes[data[0] % 4]), 0);
    const std::size_t track_18 = static_cast<std::size_t>(d64_block_offset(18, 0));
    const std::size_t track_18_size = 19 * 256;
    std::size_t rest = size - 1;
    const std::size_t first = rest < track_18_size ? rest : track_18_size;
    std::memcpy(&disk[track_18], data + 1, first);
    rest -= first;
    if (rest > track_18)
        rest = track_18;
    std::memcpy(disk.data(), data + 1 + first, rest);
    list_d64_directory(quiet_output(data[0] & 4 ? DISPLAY_UTF8 : DISPLAY_BYTES), FileImage{disk.data(), static_cast<std::int32_t>(disk.size())},
                       data[0] & 8 ? VIEW_C64 : VIEW_STORED);
    return 0;
}
