// libFuzzer target for the BASIC lister: the input is a program file's
// contents after its load address, listed as if it loaded at $0801.
#include <vector>

#include "viewers/basic_lister.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::uint8_t> file{0x01, 0x08};
    file.insert(file.end(), data, data + size);
    list_basic_program(FileImage{file.data(), static_cast<std::int32_t>(file.size())}, 0x0801);
    return 0;
}
