// The 6502 disassembler: listing format, branch targets, wide and negative
// addresses, instructions cut off by the end of the image.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "capture.h"
#include "fixtures.h"
#include "worked_examples.h"
#include "viewers/disassembler.h"

static std::string listing(const Bytes &bytes, std::int32_t address, std::int32_t offset)
{
    const ExactCopy copy(bytes);
    return report_text([&](const ReportOutput &out) { disassemble(out, copy.image(), address, offset); });
}

TEST(Disassembler, WorkedExample)
{
    EXPECT_EQ(listing(worked_machine_code(), 0xC000, 2), worked_listing);
}

// The opcode map as a 6502 data sheet prints it: per mnemonic, the opcode
// of each addressing mode (mode numbers as in AddressingMode).
struct SheetRow {
    const char *mnemonic;
    std::map<int, int> opcodes; // mode -> opcode
};

static const SheetRow data_sheet[] = {
    {"ADC", {{1, 0x69}, {2, 0x6D}, {3, 0x7D}, {4, 0x79}, {5, 0x65}, {6, 0x61}, {7, 0x71}, {8, 0x75}}},
    {"AND", {{1, 0x29}, {2, 0x2D}, {3, 0x3D}, {4, 0x39}, {5, 0x25}, {6, 0x21}, {7, 0x31}, {8, 0x35}}},
    {"ASL", {{0, 0x0A}, {2, 0x0E}, {3, 0x1E}, {5, 0x06}, {8, 0x16}}},
    {"BIT", {{2, 0x2C}, {5, 0x24}}},
    {"CMP", {{1, 0xC9}, {2, 0xCD}, {3, 0xDD}, {4, 0xD9}, {5, 0xC5}, {6, 0xC1}, {7, 0xD1}, {8, 0xD5}}},
    {"CPX", {{1, 0xE0}, {2, 0xEC}, {5, 0xE4}}},
    {"CPY", {{1, 0xC0}, {2, 0xCC}, {5, 0xC4}}},
    {"DEC", {{2, 0xCE}, {3, 0xDE}, {5, 0xC6}, {8, 0xD6}}},
    {"EOR", {{1, 0x49}, {2, 0x4D}, {3, 0x5D}, {4, 0x59}, {5, 0x45}, {6, 0x41}, {7, 0x51}, {8, 0x55}}},
    {"INC", {{2, 0xEE}, {3, 0xFE}, {5, 0xE6}, {8, 0xF6}}},
    {"JMP", {{2, 0x4C}, {9, 0x6C}}},
    {"JSR", {{2, 0x20}}},
    {"LDA", {{1, 0xA9}, {2, 0xAD}, {3, 0xBD}, {4, 0xB9}, {5, 0xA5}, {6, 0xA1}, {7, 0xB1}, {8, 0xB5}}},
    {"LDX", {{1, 0xA2}, {2, 0xAE}, {4, 0xBE}, {5, 0xA6}, {10, 0xB6}}},
    {"LDY", {{1, 0xA0}, {2, 0xAC}, {3, 0xBC}, {5, 0xA4}, {8, 0xB4}}},
    {"LSR", {{0, 0x4A}, {2, 0x4E}, {3, 0x5E}, {5, 0x46}, {8, 0x56}}},
    {"ORA", {{1, 0x09}, {2, 0x0D}, {3, 0x1D}, {4, 0x19}, {5, 0x05}, {6, 0x01}, {7, 0x11}, {8, 0x15}}},
    {"ROL", {{0, 0x2A}, {2, 0x2E}, {3, 0x3E}, {5, 0x26}, {8, 0x36}}},
    {"ROR", {{0, 0x6A}, {2, 0x6E}, {3, 0x7E}, {5, 0x66}, {8, 0x76}}},
    {"SBC", {{1, 0xE9}, {2, 0xED}, {3, 0xFD}, {4, 0xF9}, {5, 0xE5}, {6, 0xE1}, {7, 0xF1}, {8, 0xF5}}},
    {"STA", {{2, 0x8D}, {3, 0x9D}, {4, 0x99}, {5, 0x85}, {6, 0x81}, {7, 0x91}, {8, 0x95}}},
    {"STX", {{2, 0x8E}, {5, 0x86}, {10, 0x96}}},
    {"STY", {{2, 0x8C}, {5, 0x84}, {8, 0x94}}},
    {"BRK", {{0, 0x00}}}, {"CLC", {{0, 0x18}}}, {"CLD", {{0, 0xD8}}}, {"CLI", {{0, 0x58}}},
    {"CLV", {{0, 0xB8}}}, {"DEX", {{0, 0xCA}}}, {"DEY", {{0, 0x88}}}, {"INX", {{0, 0xE8}}},
    {"INY", {{0, 0xC8}}}, {"NOP", {{0, 0xEA}}}, {"PHA", {{0, 0x48}}}, {"PHP", {{0, 0x08}}},
    {"PLA", {{0, 0x68}}}, {"PLP", {{0, 0x28}}}, {"RTI", {{0, 0x40}}}, {"RTS", {{0, 0x60}}},
    {"SEC", {{0, 0x38}}}, {"SED", {{0, 0xF8}}}, {"SEI", {{0, 0x78}}}, {"TAX", {{0, 0xAA}}},
    {"TAY", {{0, 0xA8}}}, {"TSX", {{0, 0xBA}}}, {"TXA", {{0, 0x8A}}}, {"TXS", {{0, 0x9A}}},
    {"TYA", {{0, 0x98}}},
    {"BCC", {{11, 0x90}}}, {"BCS", {{11, 0xB0}}}, {"BEQ", {{11, 0xF0}}}, {"BMI", {{11, 0x30}}},
    {"BNE", {{11, 0xD0}}}, {"BPL", {{11, 0x10}}}, {"BVC", {{11, 0x50}}}, {"BVS", {{11, 0x70}}},
};

TEST(Disassembler, OpcodeTableMatchesTheDataSheet)
{
    static const int mode_length[AM_RELATIVE + 1] = {/* ORDER AM */ 1, 2, 3, 3, 3, 2, 2, 2, 2, 3, 2, 2};
    std::set<int> documented;
    for (const SheetRow &row : data_sheet) {
        for (const auto &[mode, op] : row.opcodes) {
            SCOPED_TRACE(row.mnemonic);
            EXPECT_STREQ(opcode_table[op].mnemonic, row.mnemonic) << std::hex << op;
            EXPECT_EQ(opcode_table[op].mode, mode) << std::hex << op;
            EXPECT_EQ(opcode_table[op].length, mode_length[mode]) << std::hex << op;
            documented.insert(op);
        }
    }
    EXPECT_EQ(documented.size(), 151u);
    for (int op = 0; op < 256; ++op) {
        if (documented.count(op))
            continue;
        EXPECT_STREQ(opcode_table[op].mnemonic, "???") << std::hex << op;
        EXPECT_EQ(opcode_table[op].length, 1) << std::hex << op;
        EXPECT_EQ(opcode_table[op].mode, AM_IMPLIED) << std::hex << op;
    }
}

struct LineCase {
    const char *bytes;
    const char *line;
};

// One instruction of every addressing mode, listed at $1000.
TEST(Disassembler, EveryOperandForm)
{
    static const LineCase cases[] = {
        {"EA", "$1000  EA        NOP \n"},
        {"4A", "$1000  4A        LSR \n"},
        {"69 0F", "$1000  69 0F     ADC #$0F\n"},
        {"20 D2 FF", "$1000  20 D2 FF  JSR $FFD2\n"},
        {"8D 20 D0", "$1000  8D 20 D0  STA $D020\n"},
        {"1E 34 12", "$1000  1E 34 12  ASL $1234,X\n"},
        {"B9 00 C0", "$1000  B9 00 C0  LDA $C000,Y\n"},
        {"A5 FB", "$1000  A5 FB     LDA $FB\n"},
        {"81 10", "$1000  81 10     STA ($10,X)\n"},
        {"B1 FB", "$1000  B1 FB     LDA ($FB),Y\n"},
        {"F6 02", "$1000  F6 02     INC $02,X\n"},
        {"4C 00 10", "$1000  4C 00 10  JMP $1000\n\n"},
        {"6C FE 00", "$1000  6C FE 00  JMP ($00FE)\n\n"},
        {"96 A0", "$1000  96 A0     STX $A0,Y\n"},
        {"90 05", "$1000  90 05     BCC $1007\n"},
        {"40", "$1000  40        RTI \n"},
        {"00", "$1000  00        BRK \n"},
        {"FF", "$1000  FF        ??? \n"},
    };
    for (const LineCase &c : cases)
        EXPECT_EQ(listing(hex(c.bytes), 0x1000, 0), c.line) << c.bytes;
}

struct AddressCase {
    std::int32_t start;
    const char *bytes;
    const char *listing;
};

TEST(Disassembler, BranchTargetsAndWideAddresses)
{
    static const AddressCase cases[] = {
        {0x1000, "10 7F", "$1000  10 7F     BPL $1081\n"},
        {0x1000, "30 80", "$1000  30 80     BMI $0F82\n"},
        {0x1000, "D0 FE", "$1000  D0 FE     BNE $1000\n"},
        // Not wrapped to 16 bits: the fifth digit appears.
        {0xFFFF, "EA EA", "$FFFF  EA        NOP \n$10000  EA        NOP \n"},
        {0xFFFE, "B0 10", "$FFFE  B0 10     BCS $10010\n"},
        // Negative values print as their 32-bit pattern.
        {0, "50 80", "$0000  50 80     BVC $FFFFFF82\n"},
        {-1, "EA EA", "$FFFFFFFF  EA        NOP \n$0000  EA        NOP \n"},
        // 32-bit two's complement throughout, without overflow.
        {0x7FFFFFFF, "EA EA", "$7FFFFFFF  EA        NOP \n$80000000  EA        NOP \n"},
        {0x7FFFFFFE, "70 7F", "$7FFFFFFE  70 7F     BVS $8000007F\n"},
        {INT32_MIN, "70 80", "$80000000  70 80     BVS $7FFFFF82\n"},
    };
    for (const AddressCase &c : cases)
        EXPECT_EQ(listing(hex(c.bytes), c.start, 0), c.listing) << c.bytes << " at " << c.start;
}

TEST(Disassembler, RunsOnPastEveryOpcode)
{
    // BRK is one byte; the byte after an undocumented opcode is an opcode.
    EXPECT_EQ(listing(hex("00 A9 01 02 E8 60 EA"), 0x0800, 0),
              "$0800  00        BRK \n"
              "$0801  A9 01     LDA #$01\n"
              "$0803  02        ??? \n"
              "$0804  E8        INX \n"
              "$0805  60        RTS \n"
              "\n"
              "$0806  EA        NOP \n");
}

TEST(Disassembler, StartAtOrPastTheEndListsNothing)
{
    EXPECT_EQ(listing(hex("00 C0"), 0xC000, 2), "");
    EXPECT_EQ(listing(hex("00"), 0, 2), "");
    EXPECT_EQ(listing(Bytes{}, 0, 0), "");
}

TEST(Disassembler, CutOffInstructionShowsOnlyTheBytesPresent)
{
    // The operand would lie past the end: the bytes there are shown, the
    // mnemonic is, the operand is not, and nothing past the end is read.
    static const LineCase cases[] = {
        {"AD", "$2000  AD        LDA \n"},
        {"AD 00", "$2000  AD 00     LDA \n"},
        {"D0", "$2000  D0        BNE \n"},
        {"4C 34", "$2000  4C 34     JMP \n\n"},
        {"EA 20", "$2000  EA        NOP \n$2001  20        JSR \n"},
    };
    for (const LineCase &c : cases)
        EXPECT_EQ(listing(hex(c.bytes), 0x2000, 0), c.line) << c.bytes;
}
