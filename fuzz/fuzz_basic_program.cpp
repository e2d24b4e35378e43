// libFuzzer target for the BASIC lister: the input is a program file's
// contents after its load address, listed as if it loaded at $0801, as
// a pipe gets it and as a screen draws it, by its links and relinked as
// the C64 lists it.
#include <vector>

#include "quiet_output.h"
#include "viewers/basic_lister.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::uint8_t> file{0x01, 0x08};
    file.insert(file.end(), data, data + size);
    for (DisplayForm form : {DISPLAY_BYTES, DISPLAY_UTF8}) {
        for (ListingView view : {VIEW_STORED, VIEW_C64})
            list_basic_program(quiet_output(form), FileImage{file.data(), static_cast<std::int32_t>(file.size())}, 0x0801, view);
    }
    return 0;
}
