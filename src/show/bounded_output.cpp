// The bound on a preview's output: glibc lets standard output be a stream
// of our own, so every viewer's writes pass through one count.
#include "show/bounded_output.h"

#include <cstdio>
#include <cstdlib>
#include <sys/types.h>

#include "notes/outside_text.h"

struct OutputBound {
    std::FILE *real;
    std::int64_t limit;
    std::int64_t written;
    std::string open_line; // held back until its line end comes
    std::string subject; // whose report is being written, in the display form
    std::int64_t members_after;
    std::int64_t past_limits; // members of the archive that no command shows
    std::string command; // what shows all of it, as it runs
};
static OutputBound bound;

// The note at the cut: what was left out, in words, and the command that
// shows all of it, as in
// [the rest of big.prg's report is left out here; petpeek big.prg shows all of it]
// or, in an archive,
// [the rest of a.prg's report and 2 more members are left out here; petpeek-show c.zip shows all of it]
// and, where members of the archive are past the limits,
// [... petpeek-show c.zip shows all of it but the 3 members past the limits, which no command shows]
static std::string cut_note()
{
    std::string note = "[the rest of " + bound.subject + "'s report";
    if (bound.members_after == 0)
        note += " is";
    else
        note += " and " + std::to_string(bound.members_after) +
                (bound.members_after == 1 ? " more member are" : " more members are");
    note += " left out here; " + bound.command + " shows all of it";
    if (bound.past_limits > 0)
        note += " but the " + std::to_string(bound.past_limits) +
                (bound.past_limits == 1 ? " member" : " members") + " past the limits, which no command shows";
    return note + "]\n";
}

// Writes whole lines only, holding back the line still open, so that a
// cut falls after the last whole line that fits, however stdio splits the
// writes. Past the room left, writes that line and the note, and ends the
// run: nothing after the cut is made or counted.
static ssize_t write_bounded(void *, const char *data, std::size_t size)
{
    std::string &text = bound.open_line;
    text.append(data, size);
    const std::int64_t room = bound.limit - bound.written;
    const bool cut = static_cast<std::int64_t>(text.size()) > room;
    const std::size_t looked = cut ? static_cast<std::size_t>(room) : text.size();
    const std::size_t end = looked == 0 ? std::string::npos : text.rfind('\n', looked - 1);
    const std::size_t passed = end == std::string::npos ? 0 : end + 1;
    if (passed > 0) {
        if (std::fwrite(text.data(), 1, passed, bound.real) != passed)
            return -1;
        bound.written += static_cast<std::int64_t>(passed);
        text.erase(0, passed);
    }
    if (!cut)
        return static_cast<ssize_t>(size);
    const std::string note = cut_note();
    std::fwrite(note.data(), 1, note.size(), bound.real);
    std::fflush(bound.real);
    std::_Exit(0);
}

// At the end, the last line, which may have no line end.
static int close_bounded(void *)
{
    const std::string &text = bound.open_line;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), bound.real) != text.size())
        return -1;
    bound.open_line.clear();
    return 0;
}

void bound_standard_output(std::int64_t limit, const std::string &command, const std::string &name,
                           DisplayForm form)
{
    // The name takes the display form like every other outside text; the
    // command's word is one that the form shows as it is, so that it runs
    // as shown.
    bound = OutputBound{stdout, limit, 0, "", outside_text(name, form), 0, 0,
                        command + " " + shell_word(name, form)};
    cookie_io_functions_t functions{};
    functions.write = write_bounded;
    functions.close = close_bounded;
    std::FILE *bounded = fopencookie(nullptr, "w", functions);
    if (!bounded)
        return;
    setvbuf(bounded, nullptr, _IOFBF, 65536);
    stdout = bounded;
}

void bound_subject(const std::string &shown_name, std::int64_t members_after, std::int64_t past_limits)
{
    bound.subject = shown_name;
    bound.members_after = members_after;
    bound.past_limits = past_limits;
}

void end_bounded_output()
{
    if (stdout == bound.real)
        return;
    std::FILE *bounded = stdout;
    std::fflush(bounded);
    stdout = bound.real;
    std::fclose(bounded);
    std::fflush(stdout);
}
