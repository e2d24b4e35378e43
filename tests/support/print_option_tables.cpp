// Prints petpeek-show's and petpeek-catalog's tables of options and
// commands, for the tests that check the completions and manual pages.
//   print_option_tables cases [FILE...]   the offers for "PROGRAM -" (and
//       each catalogue command's), as tests/completion/cases writes them;
//       the FILEs, whose names start with a dash, are offered beside
//       petpeek-show's options
//   print_option_tables help    PROGRAM|NAME|help line, for each name
//   print_option_tables manual  PROGRAM|NAME[,ALIAS]|ARGUMENT, and
//       PROGRAM|COMMAND|NAME for petpeek-catalog's commands
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "show/show_options.h"
#ifdef PETPEEK_CATALOG
#include "catalog/catalog_options.h"
#endif

static std::vector<std::string> names_of(const OptionTable &table, const std::vector<bool> &taken)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < table.count; ++i) {
        if (!taken[i])
            continue;
        names.push_back(table.options[i].name);
        if (table.options[i].alias)
            names.push_back(table.options[i].alias);
    }
    std::sort(names.begin(), names.end());
    return names;
}

static void print_case(const std::string &line, const std::vector<std::string> &offers)
{
    std::printf("%s", line.c_str());
    for (const std::string &offer : offers)
        std::printf("|%s", offer.c_str());
    std::printf("\n");
}

static void print_table(const char *program, const OptionTable &table, bool manual)
{
    for (std::size_t i = 0; i < table.count; ++i) {
        const OptionSpec &option = table.options[i];
        if (manual) {
            std::printf("%s|%s%s%s|%s\n", program, option.name, option.alias ? "," : "",
                        option.alias ? option.alias : "", option.argument ? option.argument : "");
            continue;
        }
        std::printf("%s|%s|%s\n", program, option.name, option.help);
        if (option.alias)
            std::printf("%s|%s|%s\n", program, option.alias, option.help);
    }
}

int main(int argc, char **argv)
{
    const char *mode = argc >= 2 ? argv[1] : "";
    if (std::strcmp(mode, "cases") == 0) {
        std::vector<std::string> offers = names_of(show_option_table, std::vector<bool>(show_option_table.count, true));
        offers.insert(offers.end(), argv + 2, argv + argc);
        std::sort(offers.begin(), offers.end());
        print_case("petpeek-show -", offers);
#ifdef PETPEEK_CATALOG
        // Before a command only the options that every command takes and
        // those that stand alone; after one, its own too.
        std::vector<bool> global(catalog_option_table.count);
        for (std::size_t i = 0; i < catalog_option_table.count; ++i)
            global[i] = catalog_option_commands[i] == 0 ||
                        catalog_option_commands[i] == (1u << CATALOG_COMMAND_COUNT) - 1;
        print_case("petpeek-catalog -", names_of(catalog_option_table, global));
        std::vector<std::string> commands;
        for (std::size_t c = 0; c < CATALOG_COMMAND_COUNT; ++c) {
            std::vector<bool> taken(global);
            for (std::size_t i = 0; i < catalog_option_table.count; ++i)
                taken[i] = taken[i] || (catalog_option_commands[i] & 1u << c);
            print_case(std::string("petpeek-catalog ") + catalog_commands[c].name + " -",
                       names_of(catalog_option_table, taken));
            commands.push_back(catalog_commands[c].name);
        }
        std::sort(commands.begin(), commands.end());
        print_case("petpeek-catalog ", commands);
#endif
        return 0;
    }
    const bool manual = std::strcmp(mode, "manual") == 0;
    if (argc != 2 || (!manual && std::strcmp(mode, "help") != 0)) {
        std::fputs("usage: print_option_tables cases [FILE...] | help | manual\n", stderr);
        return 2;
    }
    print_table("petpeek-show", show_option_table, manual);
#ifdef PETPEEK_CATALOG
    print_table("petpeek-catalog", catalog_option_table, manual);
    for (const CommandSpec &command : catalog_commands)
        std::printf("petpeek-catalog|%s|%s\n", manual ? "COMMAND" : command.name, manual ? command.name : command.help);
#endif
    return 0;
}
