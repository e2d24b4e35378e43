// The 6502 disassembler: a linear sweep over the image, one line per
// instruction, for the documented NMOS 6502 instruction set.
#pragma once

#include <cstdint>

#include "cbm/report_output.h"
#include "file_image.h"

enum AddressingMode { /* ORDER AM */
    AM_IMPLIED,
    AM_IMMEDIATE,
    AM_ABSOLUTE,
    AM_ABSOLUTE_X,
    AM_ABSOLUTE_Y,
    AM_ZERO_PAGE,
    AM_INDEXED_INDIRECT,
    AM_INDIRECT_INDEXED,
    AM_ZERO_PAGE_X,
    AM_INDIRECT,
    AM_ZERO_PAGE_Y,
    AM_RELATIVE
};

struct OpcodeInfo {
    const char *mnemonic;
    int length;
    AddressingMode mode;
};

extern const OpcodeInfo opcode_table[256];

// Formats the instruction at bytes into line (64 bytes are enough) and
// returns its length; present is how many of its bytes the image holds.
int format_instruction(char *line, std::uint32_t address, const std::uint8_t *bytes, int present);

void disassemble(const ReportOutput &out, const FileImage &image, std::int32_t start_address,
                 std::int32_t start_offset);
