// A program's options as one table: each option's name, argument and help
// line, from which it reads its command line and prints its --help.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

struct OptionSpec {
    const char *name;     // "--entry"
    const char *alias;    // a second name, such as "-j", or nullptr
    const char *argument; // "N", or nullptr for an option that takes none
    const char *needs;    // what its argument must be, for the error: "a number"
    const char *help;     // one line for --help
    // After it, the last word is a name as it stands, whatever it starts
    // with: as a preview's host hands the name on, as petpeek -f takes it.
    bool name_follows;
};

struct OptionTable {
    const OptionSpec *options;
    std::size_t count;
    // After the first operand, a word that starts with a dash but is no
    // option is an operand too: a file on a disk may be named "---*".
    bool dashed_operands_later;
};

// What a command line gave: for each option of the table (by its index)
// its argument, "" for one that takes none, or nullptr when absent; and
// the other words, in order.
struct OptionWords {
    std::vector<const char *> values;
    std::vector<std::string> operands;
    bool given(std::size_t option) const { return values[option] != nullptr; }
};

// Reads argv[1...]: options in any order, a later one of a name in place
// of an earlier one (as a --catalogue after another's), an argument as the
// next word or after "=" (--catalogue=FILE); every other word that starts
// with a dash is an unknown option (but see dashed_operands_later), and
// "--" ends the options. False, with the one line that says what was wrong
// (without the program's name, outside text in the locale's display form),
// for a malformed line.
bool read_options(const OptionTable &table, int argc, char **argv, OptionWords &words, std::string &problem);

// The options' part of --help: one line each, "  --entry N  its help".
void print_option_help(const OptionTable &table, std::FILE *to);

// The one line of a malformed command line on standard error,
// "program: problem"; the status for it, 2.
int command_line_error(const char *program, const std::string &problem);
