// libFuzzer target for the BASIC lister: the input is a program file's
// contents after its load address, listed as if it loaded at $0801, as
// a pipe gets it and as a screen draws it, by its links and relinked as
// the C64 lists it, and in each dialect (BASIC 7.0's two-byte tokens); and
// the same bytes as a Lynx archive's directory after the stub.
#include <vector>

#include "formats/lynx.h"
#include "quiet_output.h"
#include "viewers/basic_lister.h"
#include "viewers/lynx_lister.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::uint8_t> file{0x01, 0x08};
    file.insert(file.end(), data, data + size);
    for (DisplayForm form : {DISPLAY_BYTES, DISPLAY_UTF8}) {
        for (ListingView view : {VIEW_STORED, VIEW_C64})
            list_basic_program(quiet_output(form), FileImage{file.data(), static_cast<std::int32_t>(file.size())}, 0x0801, view);
        for (int dialect = 0; dialect < BASIC_DIALECT_COUNT; ++dialect)
            list_basic_dialect(quiet_output(form), FileImage{file.data(), static_cast<std::int32_t>(file.size())},
                               static_cast<BasicDialect>(dialect));
    }
    const FileImage image{file.data(), static_cast<std::int32_t>(file.size())};
    if (has_lynx_signature(image)) {
        const LynxArchive archive = parse_lynx(image);
        list_lynx_directory(quiet_output(), archive, image.size);
        for (const LynxEntry &entry : archive.entries)
            lynx_data_note(entry);
    }
    return 0;
}
