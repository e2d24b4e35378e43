// How a fuzzer input becomes a petpeek run: a selector byte for the file
// name's tail and the run mode, an address text for -a, then the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/command_line.h"
#include "file_image.h"

struct FuzzRun {
    std::string file_name;
    RunMode mode;
    std::string address_text;
    FileImage image;
};

inline const char *const fuzz_file_names[] = {"x.d64", "x.t64", "x.sid", "x.p00", "x.prg", "x"};
inline const int fuzz_name_count = 6;
inline const std::size_t fuzz_address_length = 16;

// Selector: name index + 6 * mode. With RUN_FROM_ADDRESS the address text
// follows, ended by a zero byte or 16 bytes long.
inline FuzzRun fuzz_run_of(const std::uint8_t *data, std::size_t size)
{
    FuzzRun run{"x", RUN_AUTO, "", FileImage{data, 0}};
    if (size == 0)
        return run;
    run.file_name = fuzz_file_names[data[0] % fuzz_name_count];
    run.mode = static_cast<RunMode>(data[0] / fuzz_name_count % 3);
    std::size_t at = 1;
    if (run.mode == RUN_FROM_ADDRESS) {
        while (at < size && at <= fuzz_address_length && data[at] != 0)
            run.address_text += static_cast<char>(data[at++]);
        if (at < size && data[at] == 0)
            ++at;
    }
    run.image = FileImage{data + at, static_cast<std::int32_t>(size - at)};
    return run;
}
