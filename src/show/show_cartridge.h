// What petpeek-show prints for a CRT cartridge: its header, a line a CHIP
// packet, and the start code of the bank that a C64 starts from.
#pragma once

#include <cstddef>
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
// the start code's vectors and its bank's disassembly; the status to end
// with: 1 when a packet is damaged or missing.
int show_cartridge(const ReportOutput &out, const FileImage &image);

// One CHIP's line and the disassembly of its bytes from its load address,
// as --entry shows it; the status.
int show_cartridge_chip(const ReportOutput &out, const Cartridge &cartridge, const FileImage &image, std::size_t index);

// The bytes of a CHIP's data that the file holds (none for RAM).
std::vector<std::uint8_t> cartridge_chip_bytes(const Cartridge &cartridge, const FileImage &image,
                                               std::size_t index);
