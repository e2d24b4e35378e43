// Runs the built petpeek as a user would, in a scratch folder, and hands
// back its standard output, standard error and exit status.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "program_run.h"

// A fresh, empty folder for one test; it becomes the working folder so
// that file names on the command line can be given as they are.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    void write(const std::string &name, const Bytes &bytes) const;
    const std::filesystem::path &path() const { return folder; }

private:
    std::filesystem::path folder;
    std::filesystem::path previous;
};

// The program and the emulator to start it with come from the build,
// unless PETPEEK_BINARY or PETPEEK_EMULATOR say otherwise; environment
// holds settings for its run alone.
RunResult run_petpeek(const std::vector<std::string> &args,
                      const std::vector<std::pair<std::string, std::string>> &environment = {});

// The same within an address space of that many bytes, as `ulimit -v`
// sets it; none under AddressSanitizer, whose shadow memory alone takes
// terabytes of address space.
RunResult run_petpeek_within(const std::vector<std::string> &args, std::uint64_t address_space);

// What a hostile image may take of the address space: some 60 MiB go to
// the program and its libraries before it reads a byte.
inline constexpr std::uint64_t hostile_address_space = 128u << 20;

// The same with standard error sent where standard output goes (2>&1), one
// file for both, as a terminal or a pager shows them: out holds the two in
// the order they were written, err is empty.
RunResult run_petpeek_joined(const std::vector<std::string> &args);

// One run's command line, and the output, error text and status that a
// test works out for it.
struct ShowCase {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
};

// Runs each case and compares its three results byte for byte, naming
// the command line of a case that differs.
void expect_cases(const std::vector<ShowCase> &cases);
