// Starts petpeek through the system's command interpreter with both
// output streams sent to files, so that every byte can be compared.
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <sys/wait.h>
#endif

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

// Double quotes keep blanks and an empty argument intact for both the
// POSIX shell and cmd.exe; the tests pass no quotes or dollars of their own.
static void append_quoted(std::string &command, const char *before, const std::string &word)
{
    command += before;
    command += '"';
    command += word;
    command += '"';
}

static std::string read_all(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

static RunResult run_with(const std::vector<std::string> &args, bool joined)
{
    const std::string emulator = setting("PETPEEK_EMULATOR", PETPEEK_EMULATOR);
    const fs::path here = fs::current_path();
    const fs::path out = here / "petpeek.stdout";
    const fs::path err = here / "petpeek.stderr";
    const fs::path no_input = here / "no-input";
    std::ofstream(no_input).close();
    std::string command = emulator;
    append_quoted(command, emulator.empty() ? "" : " ", setting("PETPEEK_BINARY", PETPEEK_BINARY));
    for (const std::string &arg : args)
        append_quoted(command, " ", arg);
    append_quoted(command, " <", no_input.string());
    append_quoted(command, " >", out.string());
    if (joined)
        command += " 2>&1";
    else
        append_quoted(command, " 2>", err.string());
#ifdef _WIN32
    // cmd.exe drops the outer quotes of a line that starts with one.
    const int raw = std::system(("\"" + command + "\"").c_str());
    const int status = raw;
#else
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
#endif
    RunResult result{read_all(out), read_all(err), status};
    fs::remove(out);
    fs::remove(err);
    fs::remove(no_input);
    return result;
}

RunResult run_petpeek(const std::vector<std::string> &args)
{
    return run_with(args, false);
}

RunResult run_petpeek_joined(const std::vector<std::string> &args)
{
    return run_with(args, true);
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
