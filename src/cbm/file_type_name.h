// Names of the file-type byte of Commodore disk and tape directories.
#pragma once

#include <cstdint>

// A constant text of static lifetime: "PRG", "SEQ<", ..., or "???".
const char *file_type_name(std::uint8_t type);
