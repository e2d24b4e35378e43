// petpeek-catalog's commands and options, each with its help line, and the
// commands that take each option.
#include "catalog/catalog_options.h"

const CommandSpec catalog_commands[CATALOG_COMMAND_COUNT] = {
    {"update", "DIR...", "catalogue every C64 file below the folders, anew where changed"},
    {"find", "QUERY", "the files whose names or texts match the query"},
    {"dupes", "", "the files kept more than once, by their SHA-1"},
    {"problems", "", "the files that could not be read, and why"},
    {"merge", "OTHER...", "add the files of other catalogues"},
};

static const OptionSpec catalog_options[CATALOG_OPTION_COUNT] = {
    {"--catalogue", nullptr, "FILE", "a file", "the catalogue to use", false},
    {"--jobs", "-j", "N", "a number from 1 to 1024", "update: the threads that read files", false},
    {"--no-wait", nullptr, nullptr, nullptr, "update, merge: fail at once while another writes", false},
    {"--kind", nullptr, "KIND", "one of: code basic d64 t64 sid pc64 d71 d81 d80 d82 seq usr rel g64 g71 nib lnx tap crt picture",
     "find, dupes: only files of this kind", false},
    {"--json", nullptr, nullptr, nullptr, "find: one JSON object a line", false},
    {"-0", nullptr, nullptr, nullptr, "find: each path ended by a NUL, for xargs -0", false},
    {"--help", "-h", nullptr, nullptr, "this help text", false},
    {"--version", nullptr, nullptr, nullptr, "the version", false},
};
const OptionTable catalog_option_table{catalog_options, CATALOG_OPTION_COUNT, false};

static const unsigned every_command = (1u << CATALOG_COMMAND_COUNT) - 1;
const unsigned catalog_option_commands[CATALOG_OPTION_COUNT] = {
    every_command,
    1u << COMMAND_UPDATE,
    1u << COMMAND_UPDATE | 1u << COMMAND_MERGE,
    1u << COMMAND_FIND | 1u << COMMAND_DUPES,
    1u << COMMAND_FIND,
    1u << COMMAND_FIND,
    0,
    0,
};
