// Starts a built program for a test: on POSIX systems by fork and exec, its
// streams on unnamed files or pipes; on Windows through cmd.exe with files.
#include "program_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <stdlib.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

#ifdef _WIN32

static std::string read_all(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Double quotes keep blanks and an empty argument intact for cmd.exe; the
// tests pass no quotes of their own.
static void append_quoted(std::string &command, const char *before, const std::string &word)
{
    command += before;
    command += '"';
    command += word;
    command += '"';
}

// The environment's setting as it was, to put back after the run.
struct Setting {
    std::string name;
    bool was_set;
    std::string value;
};

RunResult run_program(const ProgramRun &run)
{
    // cmd.exe needs the streams' files by name: in the current folder,
    // which the e2e tests make a scratch folder of their own.
    const fs::path here = fs::current_path();
    const fs::path in = here / "program.stdin", out = here / "program.stdout", err = here / "program.stderr";
    {
        std::ofstream input(in, std::ios::binary);
        input.write(run.input.data(), static_cast<std::streamsize>(run.input.size()));
    }
    std::string command;
    for (const std::string &word : run.command)
        append_quoted(command, command.empty() ? "" : " ", word);
    append_quoted(command, " <", in.string());
    append_quoted(command, " >", out.string());
    if (run.streams == Streams::joined)
        command += " 2>&1";
    else
        append_quoted(command, " 2>", err.string());
    // The child inherits the environment: set for the run, then put back.
    std::vector<Setting> before;
    for (const auto &[name, value] : run.environment) {
        const char *was = std::getenv(name.c_str());
        before.push_back({name, was != nullptr, was ? was : ""});
        _putenv_s(name.c_str(), value.c_str());
    }
    // cmd.exe drops the outer quotes of a line that starts with one.
    const int status = std::system(("\"" + command + "\"").c_str());
    for (auto setting = before.rbegin(); setting != before.rend(); ++setting)
        _putenv_s(setting->name.c_str(), setting->was_set ? setting->value.c_str() : "");
    RunResult result{read_all(out), run.streams == Streams::joined ? "" : read_all(err), status};
    std::error_code ignored;
    fs::remove(in, ignored);
    fs::remove(out, ignored);
    fs::remove(err, ignored);
    return result;
}

#else

// A file with no name in the temporary folder, removed as soon as it is
// made so that nothing is left behind, even by a test that dies. Closed
// on exec, so that a second program started meanwhile holds none of the
// first's streams.
static int unnamed_file()
{
    std::string path = (fs::temp_directory_path() / "petpeek-run-XXXXXX").string();
    const int file = mkostemp(path.data(), O_CLOEXEC);
    if (file >= 0)
        unlink(path.c_str());
    return file;
}

static bool write_all(int file, const std::string &bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = write(file, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

static std::string read_from_start(int file)
{
    std::string text;
    if (lseek(file, 0, SEEK_SET) != 0)
        return text;
    char buffer[65536];
    for (ssize_t got; (got = read(file, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

// Both pipes read as the program writes them, until it closes both.
static void read_pipes(int out, int err, RunResult &result)
{
    pollfd ends[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string *texts[2] = {&result.out, &result.err};
    for (int open_ends = 2; open_ends > 0;) {
        if (poll(ends, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || !(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            const ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                ends[i].fd = -1;
                --open_ends;
            }
        }
    }
}

static void close_if_open(int &file)
{
    if (file >= 0)
        close(file);
    file = -1;
}

StartedProgram::StartedProgram(const ProgramRun &run) : streams(run.streams)
{
    // Everything the child needs is made before the fork, which leaves it
    // only system calls (and setenv, as the test is single-threaded then).
    std::vector<char *> argv;
    for (const std::string &word : run.command)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    int input = unnamed_file();
    if (input >= 0 && (!write_all(input, run.input) || lseek(input, 0, SEEK_SET) != 0))
        close_if_open(input);
    // The ends that the child writes.
    int child_out = -1, child_err = -1;
    if (streams == Streams::pipes) {
        int out_pipe[2] = {-1, -1}, err_pipe[2] = {-1, -1};
        if (pipe2(out_pipe, O_CLOEXEC) == 0 && pipe2(err_pipe, O_CLOEXEC) == 0) {
            out = out_pipe[0];
            child_out = out_pipe[1];
            err = err_pipe[0];
            child_err = err_pipe[1];
        } else {
            close_if_open(out_pipe[0]);
            close_if_open(out_pipe[1]);
        }
    } else {
        out = child_out = unnamed_file();
        err = child_err = streams == Streams::joined ? -1 : unnamed_file();
    }
    const bool ready = input >= 0 && child_out >= 0 && (child_err >= 0 || streams == Streams::joined);
    child = ready ? fork() : -1;
    if (child == 0) {
        const rlimit space{static_cast<rlim_t>(run.address_space), static_cast<rlim_t>(run.address_space)};
        if (run.address_space && setrlimit(RLIMIT_AS, &space) != 0)
            _exit(125);
        if (dup2(input, 0) < 0 || dup2(child_out, 1) < 0 || dup2(child_err >= 0 ? child_err : child_out, 2) < 0)
            _exit(127);
        for (const auto &[name, value] : run.environment)
            setenv(name.c_str(), value.c_str(), 1);
        if (run.as_nobody && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(126);
        const rlimit limit{static_cast<rlim_t>(run.file_limit), static_cast<rlim_t>(run.file_limit)};
        if (run.file_limit != 0 && setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(125);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close_if_open(input);
    if (streams == Streams::pipes) {
        close_if_open(child_out);
        close_if_open(child_err);
    }
}

StartedProgram::~StartedProgram()
{
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    close_if_open(out);
    close_if_open(err);
}

std::string StartedProgram::err_so_far() const
{
    std::string text;
    if (streams == Streams::pipes || err < 0)
        return text;
    char buffer[4096];
    for (ssize_t got; (got = pread(err, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

RunResult StartedProgram::finish()
{
    RunResult result{"", "", -1};
    if (child <= 0)
        return result;
    if (streams == Streams::pipes)
        read_pipes(out, err, result);
    int status = 0;
    waitpid(child, &status, 0);
    child = -1;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (streams != Streams::pipes) {
        result.out = read_from_start(out);
        if (err >= 0)
            result.err = read_from_start(err);
    }
    close_if_open(out);
    close_if_open(err);
    return result;
}

RunResult run_program(const ProgramRun &run)
{
    return StartedProgram(run).finish();
}

#endif
