// The kinds of file that petpeek-show shows as what they are while petpeek,
// whose detection keeps to its own rules, disassembles them: one table.
#pragma once

#include <string>

#include "file_image.h"

// What petpeek's pointer on a terminal says of such a file: what it is
// ("1581 disk image") and what petpeek-show shows of it. Both empty when
// petpeek-show shows the file as petpeek does.
struct ShownKind {
    std::string what;
    std::string shows;
};

// The kind of a file that petpeek's automatic mode took for machine code,
// by the name as given and the image.
ShownKind shown_kind(const char *file_name, const FileImage &image);
