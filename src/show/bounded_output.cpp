// The bound on a preview's output: an output whose writes, every viewer's
// and note's, pass through one count on their way to the stream.
#include "show/bounded_output.h"

#include <cstdio>
#include <cstdlib>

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
// cut falls after the last whole line that fits, however the report splits
// its writes. Past the room left, writes that line and the note, and ends
// the run: nothing after the cut is made or counted.
static void write_bounded(void *, const char *data, std::size_t size)
{
    std::string &text = bound.open_line;
    // The line held back has no line end: only the new bytes can hold one.
    const std::size_t held = text.size();
    text.append(data, size);
    const std::int64_t room = bound.limit - bound.written;
    const bool cut = static_cast<std::int64_t>(text.size()) > room;
    const std::size_t looked = cut ? static_cast<std::size_t>(room) : text.size();
    std::size_t passed = 0;
    for (std::size_t at = looked; at > held && passed == 0; --at)
        if (text[at - 1] == '\n')
            passed = at;
    if (passed > 0) {
        std::fwrite(text.data(), 1, passed, bound.real);
        bound.written += static_cast<std::int64_t>(passed);
        text.erase(0, passed);
    }
    if (!cut)
        return;
    const std::string note = cut_note();
    std::fwrite(note.data(), 1, note.size(), bound.real);
    std::fflush(bound.real);
    std::_Exit(0);
}

// What has passed the count waits in the stream's buffer; the open line
// stays held back.
static void flush_bounded(void *)
{
    std::fflush(bound.real);
}

ReportOutput bounded_output(std::FILE *to, std::int64_t limit, const std::string &command, const std::string &name,
                            DisplayForm form)
{
    // The name takes the display form like every other outside text; the
    // command's word is one that the form shows as it is, so that it runs
    // as shown.
    bound = OutputBound{to, limit, 0, "", outside_text(name, form), 0, 0, command + " " + shell_word(name, form)};
    return ReportOutput{write_bounded, flush_bounded, &bound, form, CHARSET_UPPER_GRAPHICS, false, false};
}

void bound_subject(const std::string &shown_name, std::int64_t members_after, std::int64_t past_limits)
{
    bound.subject = shown_name;
    bound.members_after = members_after;
    bound.past_limits = past_limits;
}

void end_bounded_output()
{
    // The last line, which may have no line end.
    const std::string &text = bound.open_line;
    if (!text.empty())
        std::fwrite(text.data(), 1, text.size(), bound.real);
    bound.open_line.clear();
    std::fflush(bound.real);
}
