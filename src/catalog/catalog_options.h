// petpeek-catalog's command line: the one table of its commands and of its
// options, from which it reads them and prints its --help, and against which
// the completions and the manual page are checked.
#pragma once

#include <cstddef>

#include "options/option_table.h"

enum CatalogCommand { /* ORDER CATALOGCOMMAND */
    COMMAND_UPDATE,
    COMMAND_FIND,
    COMMAND_DUPES,
    COMMAND_PROBLEMS,
    COMMAND_MERGE,
    CATALOG_COMMAND_COUNT
};

struct CommandSpec {
    const char *name;
    const char *operands; // as the usage writes them: "DIR...", or ""
    const char *help;     // one line for --help
};
extern const CommandSpec catalog_commands[CATALOG_COMMAND_COUNT];

enum CatalogOption { /* ORDER CATALOGOPTION */
    CATALOG_OPTION_CATALOGUE,
    CATALOG_OPTION_JOBS,
    CATALOG_OPTION_NO_WAIT,
    CATALOG_OPTION_KIND,
    CATALOG_OPTION_JSON,
    CATALOG_OPTION_PATHS,
    CATALOG_OPTION_HELP,
    CATALOG_OPTION_VERSION,
    CATALOG_OPTION_COUNT
};
extern const OptionTable catalog_option_table;

// Which commands take each option, one bit (1 << command) each; every
// command takes those with all bits, --catalogue; --help and --version
// stand alone.
extern const unsigned catalog_option_commands[CATALOG_OPTION_COUNT];
