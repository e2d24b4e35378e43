// The bound on a preview's output: glibc lets standard output be a stream
// of our own, so every viewer's writes pass through one count.
#include "show/bounded_output.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sys/types.h>

#include "notes/outside_text.h"

struct OutputBound {
    std::FILE *real;
    std::int64_t limit;
    std::int64_t written;
    std::int64_t left_bytes;
    std::int64_t left_lines;
    bool cut;
    bool line_open; // what was written ends inside a line
};
static OutputBound bound;

static void count_left(const char *data, std::size_t size)
{
    bound.left_bytes += static_cast<std::int64_t>(size);
    for (const char *at = data; (at = static_cast<const char *>(std::memchr(at, '\n', size - (at - data)))); ++at)
        ++bound.left_lines;
}

static ssize_t write_bounded(void *, const char *data, std::size_t size)
{
    std::size_t passed = 0;
    if (!bound.cut) {
        const std::int64_t room = bound.limit - bound.written;
        if (static_cast<std::int64_t>(size) <= room) {
            passed = size;
        } else {
            // The last whole line that fits; the rest is left out.
            for (std::size_t i = static_cast<std::size_t>(room); i > 0; --i)
                if (data[i - 1] == '\n') {
                    passed = i;
                    break;
                }
            bound.cut = true;
        }
        if (passed > 0) {
            if (std::fwrite(data, 1, passed, bound.real) != passed)
                return -1;
            bound.written += static_cast<std::int64_t>(passed);
            bound.line_open = data[passed - 1] != '\n';
        }
    }
    if (passed < size)
        count_left(data + passed, size - passed);
    return static_cast<ssize_t>(size);
}

void bound_standard_output(std::int64_t limit)
{
    bound = OutputBound{stdout, limit, 0, 0, 0, false, false};
    cookie_io_functions_t functions{};
    functions.write = write_bounded;
    std::FILE *bounded = fopencookie(nullptr, "w", functions);
    if (!bounded)
        return;
    setvbuf(bounded, nullptr, _IOFBF, 65536);
    stdout = bounded;
}

void end_bounded_output(const std::string &command, const std::string &name, DisplayForm form)
{
    if (stdout == bound.real)
        return;
    std::FILE *bounded = stdout;
    std::fflush(bounded);
    stdout = bound.real;
    std::fclose(bounded);
    if (!bound.cut)
        return;
    if (bound.line_open)
        std::putchar('\n');
    std::printf("[%" PRId64 " more bytes in %" PRId64 " lines left out here; %s ", bound.left_bytes,
                bound.left_lines, command.c_str());
    // As a word that runs as shown, which the display form leaves alone.
    write_shell_word(name, form);
    std::puts(" shows all of it]");
    std::fflush(stdout);
}
