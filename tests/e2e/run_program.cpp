// Starts petpeek, or the program the build names, as a user would, with
// both output streams sent to files, so that every byte can be compared.
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() : previous(fs::current_path())
{
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    std::random_device random;
    const std::string name = std::string("petpeek-e2e-") + (test ? test->name() : "test") + "-" +
                             std::to_string(random());
    folder = fs::temp_directory_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::current_path(folder);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    fs::current_path(previous, ignored);
    fs::remove_all(folder, ignored);
}

void ScratchFolder::write(const std::string &name, const Bytes &bytes) const
{
    std::ofstream file(folder / name, std::ios::binary);
    file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

static std::string setting(const char *variable, const char *built_in)
{
    const char *value = std::getenv(variable);
    return value ? value : built_in;
}

// The emulator's words (a program and its options, as in "valgrind -q"),
// then the program and the arguments.
static RunResult run_with(const std::vector<std::string> &args, Streams streams,
                          const std::vector<std::pair<std::string, std::string>> &environment,
                          std::uint64_t address_space = 0)
{
    ProgramRun run;
    std::istringstream emulator(setting("PETPEEK_EMULATOR", PETPEEK_EMULATOR));
    for (std::string word; emulator >> word;)
        run.command.push_back(word);
    run.command.push_back(setting("PETPEEK_BINARY", PETPEEK_BINARY));
    run.command.insert(run.command.end(), args.begin(), args.end());
    run.streams = streams;
    run.environment = environment;
    run.address_space = address_space;
    return run_program(run);
}

RunResult run_petpeek(const std::vector<std::string> &args,
                      const std::vector<std::pair<std::string, std::string>> &environment)
{
    return run_with(args, Streams::files, environment);
}

#if defined(__SANITIZE_ADDRESS__)
static const bool address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
static const bool address_sanitizer = true;
#else
static const bool address_sanitizer = false;
#endif
#else
static const bool address_sanitizer = false;
#endif

RunResult run_petpeek_within(const std::vector<std::string> &args, std::uint64_t address_space)
{
    // An emulator (valgrind, wine) takes address space of its own.
    const bool emulated = !setting("PETPEEK_EMULATOR", PETPEEK_EMULATOR).empty();
    return run_with(args, Streams::files, {}, address_sanitizer || emulated ? 0 : address_space);
}

RunResult run_petpeek_joined(const std::vector<std::string> &args)
{
    return run_with(args, Streams::joined, {});
}

void expect_cases(const std::vector<ShowCase> &cases)
{
    for (const ShowCase &c : cases) {
        std::string line;
        for (const std::string &arg : c.args)
            line += arg + " ";
        SCOPED_TRACE(line);
        const RunResult result = run_petpeek(c.args);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.status, c.status);
    }
}
