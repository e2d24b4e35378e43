// The 6502 disassembler and its opcode table. Each line is formatted into
// one buffer and written with a single call, then flushed where the run
// asks for it.
#include "viewers/disassembler.h"

#include "cbm/report_output.h"

// Indexed by the opcode byte; the 105 undocumented values read "???".
const OpcodeInfo opcode_table[256] = {
    {"BRK", 1, AM_IMPLIED},           /* 00 */
    {"ORA", 2, AM_INDEXED_INDIRECT},  /* 01 */
    {"???", 1, AM_IMPLIED},           /* 02 */
    {"???", 1, AM_IMPLIED},           /* 03 */
    {"???", 1, AM_IMPLIED},           /* 04 */
    {"ORA", 2, AM_ZERO_PAGE},         /* 05 */
    {"ASL", 2, AM_ZERO_PAGE},         /* 06 */
    {"???", 1, AM_IMPLIED},           /* 07 */
    {"PHP", 1, AM_IMPLIED},           /* 08 */
    {"ORA", 2, AM_IMMEDIATE},         /* 09 */
    {"ASL", 1, AM_IMPLIED},           /* 0A */
    {"???", 1, AM_IMPLIED},           /* 0B */
    {"???", 1, AM_IMPLIED},           /* 0C */
    {"ORA", 3, AM_ABSOLUTE},          /* 0D */
    {"ASL", 3, AM_ABSOLUTE},          /* 0E */
    {"???", 1, AM_IMPLIED},           /* 0F */
    {"BPL", 2, AM_RELATIVE},          /* 10 */
    {"ORA", 2, AM_INDIRECT_INDEXED},  /* 11 */
    {"???", 1, AM_IMPLIED},           /* 12 */
    {"???", 1, AM_IMPLIED},           /* 13 */
    {"???", 1, AM_IMPLIED},           /* 14 */
    {"ORA", 2, AM_ZERO_PAGE_X},       /* 15 */
    {"ASL", 2, AM_ZERO_PAGE_X},       /* 16 */
    {"???", 1, AM_IMPLIED},           /* 17 */
    {"CLC", 1, AM_IMPLIED},           /* 18 */
    {"ORA", 3, AM_ABSOLUTE_Y},        /* 19 */
    {"???", 1, AM_IMPLIED},           /* 1A */
    {"???", 1, AM_IMPLIED},           /* 1B */
    {"???", 1, AM_IMPLIED},           /* 1C */
    {"ORA", 3, AM_ABSOLUTE_X},        /* 1D */
    {"ASL", 3, AM_ABSOLUTE_X},        /* 1E */
    {"???", 1, AM_IMPLIED},           /* 1F */
    {"JSR", 3, AM_ABSOLUTE},          /* 20 */
    {"AND", 2, AM_INDEXED_INDIRECT},  /* 21 */
    {"???", 1, AM_IMPLIED},           /* 22 */
    {"???", 1, AM_IMPLIED},           /* 23 */
    {"BIT", 2, AM_ZERO_PAGE},         /* 24 */
    {"AND", 2, AM_ZERO_PAGE},         /* 25 */
    {"ROL", 2, AM_ZERO_PAGE},         /* 26 */
    {"???", 1, AM_IMPLIED},           /* 27 */
    {"PLP", 1, AM_IMPLIED},           /* 28 */
    {"AND", 2, AM_IMMEDIATE},         /* 29 */
    {"ROL", 1, AM_IMPLIED},           /* 2A */
    {"???", 1, AM_IMPLIED},           /* 2B */
    {"BIT", 3, AM_ABSOLUTE},          /* 2C */
    {"AND", 3, AM_ABSOLUTE},          /* 2D */
    {"ROL", 3, AM_ABSOLUTE},          /* 2E */
    {"???", 1, AM_IMPLIED},           /* 2F */
    {"BMI", 2, AM_RELATIVE},          /* 30 */
    {"AND", 2, AM_INDIRECT_INDEXED},  /* 31 */
    {"???", 1, AM_IMPLIED},           /* 32 */
    {"???", 1, AM_IMPLIED},           /* 33 */
    {"???", 1, AM_IMPLIED},           /* 34 */
    {"AND", 2, AM_ZERO_PAGE_X},       /* 35 */
    {"ROL", 2, AM_ZERO_PAGE_X},       /* 36 */
    {"???", 1, AM_IMPLIED},           /* 37 */
    {"SEC", 1, AM_IMPLIED},           /* 38 */
    {"AND", 3, AM_ABSOLUTE_Y},        /* 39 */
    {"???", 1, AM_IMPLIED},           /* 3A */
    {"???", 1, AM_IMPLIED},           /* 3B */
    {"???", 1, AM_IMPLIED},           /* 3C */
    {"AND", 3, AM_ABSOLUTE_X},        /* 3D */
    {"ROL", 3, AM_ABSOLUTE_X},        /* 3E */
    {"???", 1, AM_IMPLIED},           /* 3F */
    {"RTI", 1, AM_IMPLIED},           /* 40 */
    {"EOR", 2, AM_INDEXED_INDIRECT},  /* 41 */
    {"???", 1, AM_IMPLIED},           /* 42 */
    {"???", 1, AM_IMPLIED},           /* 43 */
    {"???", 1, AM_IMPLIED},           /* 44 */
    {"EOR", 2, AM_ZERO_PAGE},         /* 45 */
    {"LSR", 2, AM_ZERO_PAGE},         /* 46 */
    {"???", 1, AM_IMPLIED},           /* 47 */
    {"PHA", 1, AM_IMPLIED},           /* 48 */
    {"EOR", 2, AM_IMMEDIATE},         /* 49 */
    {"LSR", 1, AM_IMPLIED},           /* 4A */
    {"???", 1, AM_IMPLIED},           /* 4B */
    {"JMP", 3, AM_ABSOLUTE},          /* 4C */
    {"EOR", 3, AM_ABSOLUTE},          /* 4D */
    {"LSR", 3, AM_ABSOLUTE},          /* 4E */
    {"???", 1, AM_IMPLIED},           /* 4F */
    {"BVC", 2, AM_RELATIVE},          /* 50 */
    {"EOR", 2, AM_INDIRECT_INDEXED},  /* 51 */
    {"???", 1, AM_IMPLIED},           /* 52 */
    {"???", 1, AM_IMPLIED},           /* 53 */
    {"???", 1, AM_IMPLIED},           /* 54 */
    {"EOR", 2, AM_ZERO_PAGE_X},       /* 55 */
    {"LSR", 2, AM_ZERO_PAGE_X},       /* 56 */
    {"???", 1, AM_IMPLIED},           /* 57 */
    {"CLI", 1, AM_IMPLIED},           /* 58 */
    {"EOR", 3, AM_ABSOLUTE_Y},        /* 59 */
    {"???", 1, AM_IMPLIED},           /* 5A */
    {"???", 1, AM_IMPLIED},           /* 5B */
    {"???", 1, AM_IMPLIED},           /* 5C */
    {"EOR", 3, AM_ABSOLUTE_X},        /* 5D */
    {"LSR", 3, AM_ABSOLUTE_X},        /* 5E */
    {"???", 1, AM_IMPLIED},           /* 5F */
    {"RTS", 1, AM_IMPLIED},           /* 60 */
    {"ADC", 2, AM_INDEXED_INDIRECT},  /* 61 */
    {"???", 1, AM_IMPLIED},           /* 62 */
    {"???", 1, AM_IMPLIED},           /* 63 */
    {"???", 1, AM_IMPLIED},           /* 64 */
    {"ADC", 2, AM_ZERO_PAGE},         /* 65 */
    {"ROR", 2, AM_ZERO_PAGE},         /* 66 */
    {"???", 1, AM_IMPLIED},           /* 67 */
    {"PLA", 1, AM_IMPLIED},           /* 68 */
    {"ADC", 2, AM_IMMEDIATE},         /* 69 */
    {"ROR", 1, AM_IMPLIED},           /* 6A */
    {"???", 1, AM_IMPLIED},           /* 6B */
    {"JMP", 3, AM_INDIRECT},          /* 6C */
    {"ADC", 3, AM_ABSOLUTE},          /* 6D */
    {"ROR", 3, AM_ABSOLUTE},          /* 6E */
    {"???", 1, AM_IMPLIED},           /* 6F */
    {"BVS", 2, AM_RELATIVE},          /* 70 */
    {"ADC", 2, AM_INDIRECT_INDEXED},  /* 71 */
    {"???", 1, AM_IMPLIED},           /* 72 */
    {"???", 1, AM_IMPLIED},           /* 73 */
    {"???", 1, AM_IMPLIED},           /* 74 */
    {"ADC", 2, AM_ZERO_PAGE_X},       /* 75 */
    {"ROR", 2, AM_ZERO_PAGE_X},       /* 76 */
    {"???", 1, AM_IMPLIED},           /* 77 */
    {"SEI", 1, AM_IMPLIED},           /* 78 */
    {"ADC", 3, AM_ABSOLUTE_Y},        /* 79 */
    {"???", 1, AM_IMPLIED},           /* 7A */
    {"???", 1, AM_IMPLIED},           /* 7B */
    {"???", 1, AM_IMPLIED},           /* 7C */
    {"ADC", 3, AM_ABSOLUTE_X},        /* 7D */
    {"ROR", 3, AM_ABSOLUTE_X},        /* 7E */
    {"???", 1, AM_IMPLIED},           /* 7F */
    {"???", 1, AM_IMPLIED},           /* 80 */
    {"STA", 2, AM_INDEXED_INDIRECT},  /* 81 */
    {"???", 1, AM_IMPLIED},           /* 82 */
    {"???", 1, AM_IMPLIED},           /* 83 */
    {"STY", 2, AM_ZERO_PAGE},         /* 84 */
    {"STA", 2, AM_ZERO_PAGE},         /* 85 */
    {"STX", 2, AM_ZERO_PAGE},         /* 86 */
    {"???", 1, AM_IMPLIED},           /* 87 */
    {"DEY", 1, AM_IMPLIED},           /* 88 */
    {"???", 1, AM_IMPLIED},           /* 89 */
    {"TXA", 1, AM_IMPLIED},           /* 8A */
    {"???", 1, AM_IMPLIED},           /* 8B */
    {"STY", 3, AM_ABSOLUTE},          /* 8C */
    {"STA", 3, AM_ABSOLUTE},          /* 8D */
    {"STX", 3, AM_ABSOLUTE},          /* 8E */
    {"???", 1, AM_IMPLIED},           /* 8F */
    {"BCC", 2, AM_RELATIVE},          /* 90 */
    {"STA", 2, AM_INDIRECT_INDEXED},  /* 91 */
    {"???", 1, AM_IMPLIED},           /* 92 */
    {"???", 1, AM_IMPLIED},           /* 93 */
    {"STY", 2, AM_ZERO_PAGE_X},       /* 94 */
    {"STA", 2, AM_ZERO_PAGE_X},       /* 95 */
    {"STX", 2, AM_ZERO_PAGE_Y},       /* 96 */
    {"???", 1, AM_IMPLIED},           /* 97 */
    {"TYA", 1, AM_IMPLIED},           /* 98 */
    {"STA", 3, AM_ABSOLUTE_Y},        /* 99 */
    {"TXS", 1, AM_IMPLIED},           /* 9A */
    {"???", 1, AM_IMPLIED},           /* 9B */
    {"???", 1, AM_IMPLIED},           /* 9C */
    {"STA", 3, AM_ABSOLUTE_X},        /* 9D */
    {"???", 1, AM_IMPLIED},           /* 9E */
    {"???", 1, AM_IMPLIED},           /* 9F */
    {"LDY", 2, AM_IMMEDIATE},         /* A0 */
    {"LDA", 2, AM_INDEXED_INDIRECT},  /* A1 */
    {"LDX", 2, AM_IMMEDIATE},         /* A2 */
    {"???", 1, AM_IMPLIED},           /* A3 */
    {"LDY", 2, AM_ZERO_PAGE},         /* A4 */
    {"LDA", 2, AM_ZERO_PAGE},         /* A5 */
    {"LDX", 2, AM_ZERO_PAGE},         /* A6 */
    {"???", 1, AM_IMPLIED},           /* A7 */
    {"TAY", 1, AM_IMPLIED},           /* A8 */
    {"LDA", 2, AM_IMMEDIATE},         /* A9 */
    {"TAX", 1, AM_IMPLIED},           /* AA */
    {"???", 1, AM_IMPLIED},           /* AB */
    {"LDY", 3, AM_ABSOLUTE},          /* AC */
    {"LDA", 3, AM_ABSOLUTE},          /* AD */
    {"LDX", 3, AM_ABSOLUTE},          /* AE */
    {"???", 1, AM_IMPLIED},           /* AF */
    {"BCS", 2, AM_RELATIVE},          /* B0 */
    {"LDA", 2, AM_INDIRECT_INDEXED},  /* B1 */
    {"???", 1, AM_IMPLIED},           /* B2 */
    {"???", 1, AM_IMPLIED},           /* B3 */
    {"LDY", 2, AM_ZERO_PAGE_X},       /* B4 */
    {"LDA", 2, AM_ZERO_PAGE_X},       /* B5 */
    {"LDX", 2, AM_ZERO_PAGE_Y},       /* B6 */
    {"???", 1, AM_IMPLIED},           /* B7 */
    {"CLV", 1, AM_IMPLIED},           /* B8 */
    {"LDA", 3, AM_ABSOLUTE_Y},        /* B9 */
    {"TSX", 1, AM_IMPLIED},           /* BA */
    {"???", 1, AM_IMPLIED},           /* BB */
    {"LDY", 3, AM_ABSOLUTE_X},        /* BC */
    {"LDA", 3, AM_ABSOLUTE_X},        /* BD */
    {"LDX", 3, AM_ABSOLUTE_Y},        /* BE */
    {"???", 1, AM_IMPLIED},           /* BF */
    {"CPY", 2, AM_IMMEDIATE},         /* C0 */
    {"CMP", 2, AM_INDEXED_INDIRECT},  /* C1 */
    {"???", 1, AM_IMPLIED},           /* C2 */
    {"???", 1, AM_IMPLIED},           /* C3 */
    {"CPY", 2, AM_ZERO_PAGE},         /* C4 */
    {"CMP", 2, AM_ZERO_PAGE},         /* C5 */
    {"DEC", 2, AM_ZERO_PAGE},         /* C6 */
    {"???", 1, AM_IMPLIED},           /* C7 */
    {"INY", 1, AM_IMPLIED},           /* C8 */
    {"CMP", 2, AM_IMMEDIATE},         /* C9 */
    {"DEX", 1, AM_IMPLIED},           /* CA */
    {"???", 1, AM_IMPLIED},           /* CB */
    {"CPY", 3, AM_ABSOLUTE},          /* CC */
    {"CMP", 3, AM_ABSOLUTE},          /* CD */
    {"DEC", 3, AM_ABSOLUTE},          /* CE */
    {"???", 1, AM_IMPLIED},           /* CF */
    {"BNE", 2, AM_RELATIVE},          /* D0 */
    {"CMP", 2, AM_INDIRECT_INDEXED},  /* D1 */
    {"???", 1, AM_IMPLIED},           /* D2 */
    {"???", 1, AM_IMPLIED},           /* D3 */
    {"???", 1, AM_IMPLIED},           /* D4 */
    {"CMP", 2, AM_ZERO_PAGE_X},       /* D5 */
    {"DEC", 2, AM_ZERO_PAGE_X},       /* D6 */
    {"???", 1, AM_IMPLIED},           /* D7 */
    {"CLD", 1, AM_IMPLIED},           /* D8 */
    {"CMP", 3, AM_ABSOLUTE_Y},        /* D9 */
    {"???", 1, AM_IMPLIED},           /* DA */
    {"???", 1, AM_IMPLIED},           /* DB */
    {"???", 1, AM_IMPLIED},           /* DC */
    {"CMP", 3, AM_ABSOLUTE_X},        /* DD */
    {"DEC", 3, AM_ABSOLUTE_X},        /* DE */
    {"???", 1, AM_IMPLIED},           /* DF */
    {"CPX", 2, AM_IMMEDIATE},         /* E0 */
    {"SBC", 2, AM_INDEXED_INDIRECT},  /* E1 */
    {"???", 1, AM_IMPLIED},           /* E2 */
    {"???", 1, AM_IMPLIED},           /* E3 */
    {"CPX", 2, AM_ZERO_PAGE},         /* E4 */
    {"SBC", 2, AM_ZERO_PAGE},         /* E5 */
    {"INC", 2, AM_ZERO_PAGE},         /* E6 */
    {"???", 1, AM_IMPLIED},           /* E7 */
    {"INX", 1, AM_IMPLIED},           /* E8 */
    {"SBC", 2, AM_IMMEDIATE},         /* E9 */
    {"NOP", 1, AM_IMPLIED},           /* EA */
    {"???", 1, AM_IMPLIED},           /* EB */
    {"CPX", 3, AM_ABSOLUTE},          /* EC */
    {"SBC", 3, AM_ABSOLUTE},          /* ED */
    {"INC", 3, AM_ABSOLUTE},          /* EE */
    {"???", 1, AM_IMPLIED},           /* EF */
    {"BEQ", 2, AM_RELATIVE},          /* F0 */
    {"SBC", 2, AM_INDIRECT_INDEXED},  /* F1 */
    {"???", 1, AM_IMPLIED},           /* F2 */
    {"???", 1, AM_IMPLIED},           /* F3 */
    {"???", 1, AM_IMPLIED},           /* F4 */
    {"SBC", 2, AM_ZERO_PAGE_X},       /* F5 */
    {"INC", 2, AM_ZERO_PAGE_X},       /* F6 */
    {"???", 1, AM_IMPLIED},           /* F7 */
    {"SED", 1, AM_IMPLIED},           /* F8 */
    {"SBC", 3, AM_ABSOLUTE_Y},        /* F9 */
    {"???", 1, AM_IMPLIED},           /* FA */
    {"???", 1, AM_IMPLIED},           /* FB */
    {"???", 1, AM_IMPLIED},           /* FC */
    {"SBC", 3, AM_ABSOLUTE_X},        /* FD */
    {"INC", 3, AM_ABSOLUTE_X},        /* FE */
    {"???", 1, AM_IMPLIED},           /* FF */
};

enum OperandValue { OPERAND_NONE, OPERAND_LO, OPERAND_HI_LO, OPERAND_TARGET };

struct OperandForm {
    const char *before;
    OperandValue value;
    const char *after;
};

static const OperandForm operand_forms[] = { /* ORDER AM */
    {"", OPERAND_NONE, ""},        // AM_IMPLIED, accumulator forms included
    {"#$", OPERAND_LO, ""},        // AM_IMMEDIATE
    {"$", OPERAND_HI_LO, ""},      // AM_ABSOLUTE
    {"$", OPERAND_HI_LO, ",X"},    // AM_ABSOLUTE_X
    {"$", OPERAND_HI_LO, ",Y"},    // AM_ABSOLUTE_Y
    {"$", OPERAND_LO, ""},         // AM_ZERO_PAGE
    {"($", OPERAND_LO, ",X)"},     // AM_INDEXED_INDIRECT
    {"($", OPERAND_LO, "),Y"},     // AM_INDIRECT_INDEXED
    {"$", OPERAND_LO, ",X"},       // AM_ZERO_PAGE_X
    {"($", OPERAND_HI_LO, ")"},    // AM_INDIRECT
    {"$", OPERAND_LO, ",Y"},       // AM_ZERO_PAGE_Y
    {"$", OPERAND_TARGET, ""},     // AM_RELATIVE
};

static const char hex_digits[] = "0123456789ABCDEF";

static char *put_text(char *out, const char *text)
{
    while (*text)
        *out++ = *text++;
    return out;
}

static char *put_byte(char *out, unsigned value)
{
    *out++ = hex_digits[value >> 4 & 0xF];
    *out++ = hex_digits[value & 0xF];
    return out;
}

// Like "%04X" of the unsigned 32-bit pattern: four digits at least, eight
// for a negative address.
static char *put_address(char *out, std::uint32_t value)
{
    int digits = 4;
    while (digits < 8 && (value >> (4 * digits)) != 0)
        ++digits;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        *out++ = hex_digits[value >> shift & 0xF];
    return out;
}

static char *put_operand(char *out, const OperandForm &form, unsigned lo, unsigned hi, std::uint32_t next)
{
    if (form.value == OPERAND_NONE)
        return out;
    out = put_text(out, form.before);
    if (form.value == OPERAND_LO) {
        out = put_byte(out, lo);
    } else if (form.value == OPERAND_HI_LO) {
        out = put_byte(out, hi);
        out = put_byte(out, lo);
    } else {
        // The offset byte is signed; unsigned arithmetic gives the 32-bit
        // two's complement sum without signed overflow.
        const std::uint32_t displacement = lo > 0x7F ? static_cast<std::uint32_t>(lo) - 256u : lo;
        out = put_address(out, next + displacement);
    }
    return put_text(out, form.after);
}

// A last instruction cut off by the end of the image shows only the bytes
// present and no operand.
int format_instruction(char *line, std::uint32_t address, const std::uint8_t *bytes, int present)
{
    const unsigned op = bytes[0];
    const OpcodeInfo &info = opcode_table[op];
    char *out = line;
    *out++ = '$';
    out = put_address(out, address);
    out = put_text(out, "  ");
    char *column = out;
    for (int i = 0; i < present; ++i) {
        if (i > 0)
            *out++ = ' ';
        out = put_byte(out, bytes[i]);
    }
    while (out < column + 10)
        *out++ = ' ';
    out = put_text(out, info.mnemonic);
    *out++ = ' ';
    if (present == info.length) {
        const unsigned lo = present > 1 ? bytes[1] : 0;
        const unsigned hi = present > 2 ? bytes[2] : 0;
        const std::uint32_t next = address + static_cast<std::uint32_t>(info.length);
        out = put_operand(out, operand_forms[info.mode], lo, hi, next);
    }
    if (op == 0x60 || op == 0x4C || op == 0x6C)
        *out++ = '\n';
    *out++ = '\n';
    return static_cast<int>(out - line);
}

void disassemble(const ReportOutput &out, const FileImage &image, std::int32_t start_address,
                 std::int32_t start_offset)
{
    std::int32_t offset = start_offset < 0 ? 0 : start_offset;
    std::uint32_t address = static_cast<std::uint32_t>(start_address);
    if (start_offset < 0)
        address += static_cast<std::uint32_t>(-static_cast<std::int64_t>(start_offset));
    char line[64];
    while (offset < image.size) {
        const int length = opcode_table[image.bytes[offset]].length;
        const int present = image.size - offset < length ? image.size - offset : length;
        const int used = format_instruction(line, address, image.bytes + offset, present);
        write_text(out, line, static_cast<std::size_t>(used));
        flush_step(out);
        // length is at most 3 and offset < size <= INT32_MAX: no overflow.
        offset += present;
        address += static_cast<std::uint32_t>(length);
    }
    flush_output(out);
}
