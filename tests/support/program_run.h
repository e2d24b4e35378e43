// The one way the tests start a built program, as a user or a script would:
// its command line, input, environment and bounds in, its two streams and status out.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/types.h>
#endif

// What a run gave: standard output and standard error byte for byte, and
// the exit status (128 and the signal's number for a program killed by one,
// as a shell gives it).
struct RunResult {
    std::string out;
    std::string err;
    int status;
};

// Where a run's two output streams go. A program may behave differently
// on a file and on a pipe, so each test says which it means.
enum class Streams {
    // Each to a file of its own, as `>out 2>err`.
    files,
    // Both to one file, as `>out 2>&1` and as a terminal or a pager shows
    // them: out holds the two in the order they were written, err is empty.
    joined,
    // Each to a pipe that the test reads while the program writes, as a
    // script reads them (not on Windows).
    pipes,
};

// What to start, and how.
struct ProgramRun {
    // The program, found on PATH unless it names a folder, then its
    // arguments, each passed as it stands.
    std::vector<std::string> command;
    // The bytes on its standard input (none: an empty file).
    std::string input;
    // Settings of its environment, over the test's own.
    std::vector<std::pair<std::string, std::string>> environment;
    Streams streams = Streams::files;
    // Bounds, on POSIX systems: the largest file it may write, in bytes, as
    // `ulimit -f` sets it (a full disk), and the address space it may take,
    // as `ulimit -v` does; 0 for none.
    std::uint64_t file_limit = 0;
    std::uint64_t address_space = 0;
    // When the test runs as root, runs it as the user nobody, for whom a
    // folder of mode 000 is unreadable as it is for every user but root.
    bool as_nobody = false;
};

// Starts the program, waits for it to end and gives what it wrote.
RunResult run_program(const ProgramRun &run);

#ifndef _WIN32
// A program started and not yet waited for, for the tests that run several
// at once or signal one (stop, continue or kill it). A run with pipes is
// read in finish(), so it suits a program that writes less than a pipe
// holds until then. A program never finished is killed when this ends.
class StartedProgram {
public:
    explicit StartedProgram(const ProgramRun &run);
    ~StartedProgram();
    StartedProgram(const StartedProgram &) = delete;
    StartedProgram &operator=(const StartedProgram &) = delete;

    pid_t pid() const { return child; }
    // What a run with files has written to standard error so far, for a
    // test that waits for a line while the program runs.
    std::string err_so_far() const;
    // Waits for the program to end and gives what it wrote; once.
    RunResult finish();

private:
    pid_t child = -1;
    Streams streams;
    int out = -1;
    int err = -1;
};
#endif
