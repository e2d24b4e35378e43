// What petpeek-show prints for a CRT cartridge: its header, a line a CHIP
// packet, and the start code of the bank that a C64 starts from.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cbm/report_output.h"
#include "file_image.h"
#include "formats/crt.h"

// A report lists this many CHIP packets at most, and says so if there
// are more: a file of empty packets cannot make megabytes of lines.
inline constexpr std::size_t crt_listed_chips = 4096;

struct Cartridge {
    CrtHeader header;
    CrtChips chips;
};
Cartridge read_cartridge(const FileImage &image);

// The header, the CHIP lines (each with a line for what it says wrongly),
// the start code's vectors and its bank's disassembly.
void show_cartridge(const ReportOutput &out, const FileImage &image);

// A CHIP's type as the report names it: ROM, RAM, Flash, EEPROM, or "?".
const char *crt_chip_type_name(unsigned type);

// The lines of what a CHIP packet says wrongly, each without its line end.
std::vector<std::string> crt_chip_fault_lines(const CrtChip &chip);

// The disassembly of bytes that a C64 sees from address on, as far as
// $ffff: a cartridge's chip, which has no address in front.
void disassemble_to_top(const ReportOutput &out, const FileImage &bytes, unsigned address);
