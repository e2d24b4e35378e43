// petpeek-show's options, each with its argument and help line, and the
// disk and tape command lines made of them.
#include "show/show_options.h"

#include <cstdint>

#include "contents/image_contents.h"
#include "show/show_disk_command.h"

static const OptionSpec show_options[SHOW_OPTION_COUNT] = {
    {"--preview", nullptr, nullptr, nullptr, "for a preview: bounded, and silent on what is no file", true},
    {"--textconv", nullptr, nullptr, nullptr, "for git's textconv: bounded, UTF-8, every outcome status 0",
     true},
    {"--stdin", nullptr, nullptr, nullptr, "the bytes from standard input, shown as a file NAME", true},
    {"--bytes", nullptr, nullptr, nullptr, "one file's bytes, for a file or a pipe", false},
    {"--png", nullptr, nullptr, nullptr, "a picture as PNG, for a file or a pipe", false},
    {"--entry", nullptr, "N", "a number", "the file of a disk's or tape's entry N (from 1)", false},
    {"--record", nullptr, "R", "a number", "with --entry, record R (from 0) of a GEOS VLIR file", false},
    {"--text", nullptr, nullptr, nullptr, "standard input in the display form, line by line", false},
    {"--basic", nullptr, "DIALECT", "2, 3.5 or 7", "list BASIC as DIALECT (2, 3.5 or 7), not by its load address", false},
    // As petpeek's, the file after them may be named -h.prg.
    {"-a", nullptr, "ADDRESS", "an address", "disassemble from ADDRESS (dec/hex 0xnnnn), as petpeek", true},
    {"-f", nullptr, nullptr, nullptr, "force disassembly, as petpeek", true},
    {"--help", "-h", nullptr, nullptr, "this help text", false},
    {"--version", nullptr, nullptr, nullptr, "the version", false},
};
const OptionTable show_option_table{show_options, SHOW_OPTION_COUNT, true};

// An entry's number as typed: digits only, however many.
static bool parse_entry_number(const char *text, std::size_t &number)
{
    if (*text == '\0')
        return false;
    number = 0;
    for (const char *at = text; *at; ++at) {
        if (*at < '0' || *at > '9')
            return false;
        const std::size_t digit = static_cast<std::size_t>(*at - '0');
        number = number > (SIZE_MAX - digit) / 10 ? SIZE_MAX : number * 10 + digit;
    }
    return true;
}

bool read_disk_command(const OptionWords &words, DiskCommand &command, std::string &problem)
{
    command = DiskCommand{words.given(SHOW_OPTION_BYTES), words.given(SHOW_OPTION_PNG), words.values[SHOW_OPTION_ENTRY], 0,
                          words.values[SHOW_OPTION_RECORD], 0, "", {}, ""};
    problem.clear();
    const bool asks = command.bytes || command.entry_text || command.record_text;
    // --png alone names a file that is a picture; with a disk's or tape's
    // entry or name, a file on it.
    if (command.png && !command.entry_text && words.operands.size() < 2)
        return false;
    for (const ShowOption other : {SHOW_OPTION_PREVIEW, SHOW_OPTION_TEXTCONV, SHOW_OPTION_STDIN, SHOW_OPTION_TEXT,
                                   SHOW_OPTION_ADDRESS, SHOW_OPTION_FORCE, SHOW_OPTION_HELP, SHOW_OPTION_VERSION}) {
        if (words.given(other) && !asks)
            return false;
        if (words.given(other))
            return problem = std::string(show_options[other].name) + " does not go with --bytes, --entry or --record",
                   false;
    }
    // The bare image is a file's report, which shows a disk or a tape as
    // it holds its files: it is recognised once, when its bytes are read.
    if (!asks && words.operands.size() < 2)
        return false;
    if (command.entry_text && !parse_entry_number(command.entry_text, command.entry))
        return problem = "--entry needs a number", false;
    // --record writes bytes, those of one record of the entry.
    if (command.record_text && !command.entry_text)
        return problem = "--record needs --entry", false;
    if (command.record_text && !parse_entry_number(command.record_text, command.record))
        return problem = "--record needs a number", false;
    if (command.png && (command.bytes || command.record_text))
        return problem = command.bytes ? "--png and --bytes do not go together" : "--png and --record do not go together",
               false;
    command.bytes = command.bytes || command.record_text;
    if (words.operands.empty())
        return problem = "no disk or tape image is named", false;
    command.image = words.operands[0];
    if (!names_container(command.image.c_str()) && !is_lynx_file(command.image.c_str()))
        return problem = asks ? "--bytes, --entry and --record need a disk or tape image (" +
                                    container_kind_names() + ")"
                              : "one file at a time; names after the first need a disk or tape image",
               false;
    command.names.assign(words.operands.begin() + 1, words.operands.end());
    // --bytes writes one file: one name, or one entry.
    if (command.bytes && command.names.size() + (command.entry_text ? 1 : 0) != 1)
        return problem = "--bytes writes one file: one NAME or --entry N", false;
    if (command.png && command.names.size() + (command.entry_text ? 1 : 0) != 1)
        return problem = "--png writes one picture: one NAME or --entry N", false;
    if (command.entry_text && !command.bytes && !command.png && !command.names.empty())
        return problem = "--entry N and NAMEs do not go together", false;
    return true;
}
