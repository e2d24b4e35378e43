// Reads a command line by its program's table of options, so that every
// program of petpeek takes options in any order and says the same on a
// malformed one.
#include "options/option_table.h"

#include "cli/terminal.h"
#include "notes/outside_text.h"

// The option of that name (or alias), or table.count for none.
static std::size_t find_option(const OptionTable &table, const std::string &name)
{
    for (std::size_t i = 0; i < table.count; ++i) {
        const OptionSpec &option = table.options[i];
        if (name == option.name || (option.alias && name == option.alias))
            return i;
    }
    return table.count;
}

bool read_options(const OptionTable &table, int argc, char **argv, OptionWords &words, std::string &problem)
{
    words.values.assign(table.count, nullptr);
    words.operands.clear();
    bool options = true, name_follows = false;
    for (int at = 1; at < argc; ++at) {
        const std::string word = argv[at];
        if (!options || (name_follows && at == argc - 1) || word.size() < 2 || word[0] != '-') {
            words.operands.push_back(word);
            continue;
        }
        if (word == "--") {
            options = false;
            continue;
        }
        // --name=VALUE for an option that takes an argument.
        const std::size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
        std::size_t index = find_option(table, word.substr(0, equals));
        if (index < table.count && equals != std::string::npos && !table.options[index].argument)
            index = table.count;
        if (index == table.count && table.dashed_operands_later && !words.operands.empty()) {
            words.operands.push_back(word);
            continue;
        }
        if (index == table.count) {
            problem = "unknown option " + outside_text(word, locale_display_form());
            return false;
        }
        const OptionSpec &option = table.options[index];
        if (!option.argument) {
            words.values[index] = "";
        } else if (equals != std::string::npos) {
            words.values[index] = argv[at] + equals + 1;
        } else if (at + 1 < argc) {
            words.values[index] = argv[++at];
        } else {
            problem = std::string(option.name) + " needs " + option.needs;
            return false;
        }
        name_follows = name_follows || option.name_follows;
    }
    return true;
}

void print_option_help(const OptionTable &table, std::FILE *to)
{
    for (std::size_t i = 0; i < table.count; ++i) {
        const OptionSpec &option = table.options[i];
        std::string names = option.alias ? std::string(option.alias) + ", " + option.name : option.name;
        if (option.argument)
            names += std::string(" ") + option.argument;
        std::fprintf(to, "  %-20s %s\n", names.c_str(), option.help);
    }
}

int command_line_error(const char *program, const std::string &problem)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program, problem.c_str());
    return 2;
}
