// libFuzzer target for the GCR decoder and the disks of GCR tracks: the
// first byte picks a G64, a G71 or a NIB, whose signature goes before the
// rest of the input, which petpeek-show then reads as that image; and the
// rest is decoded as one track too, a ring from the bit that byte gives.
#include <cstring>
#include <vector>

#include "formats/g64.h"
#include "formats/gcr.h"
#include "formats/nib.h"
#include "fuzz_show_image.h"
#include "quiet_output.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const ReportOutput out = quiet_output();
    static const char *const signatures[] = {g64_signature, g71_signature, nib_signature};
    const char *signature = signatures[data[0] % 3];
    std::vector<std::uint8_t> image(signature, signature + std::strlen(signature));
    image.insert(image.end(), data + 1, data + size);
    std::size_t reported = 0;
    fuzz_show_image(out, "x.g64", image.data(), image.size(), reported);
    const std::size_t bits = (size - 1) * 8;
    const std::size_t first = (data[0] / 3) % 8;
    if (bits > first)
        decode_gcr_track(data + 1, first, bits - first);
    std::size_t turn_first = 0;
    std::size_t turn = 0;
    gcr_revolution(data + 1, bits, turn_first, turn);
    return 0;
}
