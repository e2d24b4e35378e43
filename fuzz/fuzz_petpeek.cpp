// libFuzzer target for the whole automatic path and both options: name,
// mode and image come from the input; detection picks the viewer.

#include "cli/detect_file_kind.h"
#include "cli/dispatch.h"
#include "fuzz_input.h"
#include "quiet_output.h"

// A disassembly sweeps its image linearly, the same at 4 KiB as at 190;
// listing big mutated disk images as code would only slow fuzzing down.
static const std::int32_t longest_disassembly = 4096;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const FuzzRun run = fuzz_run_of(data, size);
    std::int32_t load_address = 0;
    if (run.mode == RUN_FROM_ADDRESS) {
        if (!convert_address(run.address_text.c_str(), &load_address))
            return 0;
    } else {
        load_address = static_cast<std::int32_t>(image_le16(run.image, 0));
    }
    FileImage image = run.image;
    const bool disassembles =
        run.mode != RUN_AUTO || detect_file_kind(run.file_name.c_str(), image) == KIND_MACHINE_CODE;
    if (disassembles && image.size > longest_disassembly)
        image.size = longest_disassembly;
    // Both views, as petpeek and petpeek-show give them.
    for (ListingView view : {VIEW_STORED, VIEW_C64})
        show_file(quiet_output(), run.mode, run.file_name.c_str(), image, load_address, view);
    return 0;
}
