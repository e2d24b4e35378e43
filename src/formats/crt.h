// The CRT cartridge image: its header, the CHIP packets that follow it,
// and the one table of hardware types, at the offsets named here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "file_image.h"

// The signatures of each machine's cartridge, 16 bytes at the start: the
// C64's, and the other machines' that the same format holds.
inline constexpr std::size_t crt_signature_length = 16;
struct CrtMachine {
    const char *signature;
    const char *name;
};
inline constexpr CrtMachine crt_machines[] = {
    {"C64 CARTRIDGE   ", "C64"},      {"C128 CARTRIDGE  ", "C128"},   {"CBM2 CARTRIDGE  ", "CBM-II"},
    {"VIC20 CARTRIDGE ", "VIC-20"}, {"PLUS4 CARTRIDGE ", "Plus/4"},
};
inline constexpr unsigned crt_c64 = 0; // its index in crt_machines

// The header's fields, at their offsets from the start; the words are
// big-endian.
inline constexpr std::int64_t crt_header_length = 0x10; // 32 bits
inline constexpr std::int64_t crt_version = 0x14; // major byte, minor byte
inline constexpr std::int64_t crt_hardware_type = 0x16; // 16 bits
inline constexpr std::int64_t crt_exrom = 0x18;
inline constexpr std::int64_t crt_game = 0x19;
inline constexpr std::int64_t crt_revision = 0x1A; // the hardware's revision (version 1.1 and later)
inline constexpr std::int64_t crt_name = 0x20;
inline constexpr std::size_t crt_name_length = 32;
// The header's length as the format lays it out; the first CHIP follows.
inline constexpr std::int64_t crt_standard_header = 0x40;

// A CHIP packet's fields, at their offsets from its start.
inline constexpr char crt_chip_signature[] = "CHIP";
inline constexpr std::size_t crt_chip_signature_length = 4;
inline constexpr std::int64_t crt_chip_packet_length = 0x04; // 32 bits, its header included
inline constexpr std::int64_t crt_chip_type = 0x08; // 16 bits
inline constexpr std::int64_t crt_chip_bank = 0x0A;
inline constexpr std::int64_t crt_chip_load = 0x0C;
inline constexpr std::int64_t crt_chip_size = 0x0E;
inline constexpr std::int64_t crt_chip_header = 0x10; // the data follows

// A CHIP's types: ROM, RAM (no data stored), Flash, EEPROM.
inline constexpr unsigned crt_chip_ram = 1;
inline constexpr const char *crt_chip_type_names[] = {"ROM", "RAM", "Flash", "EEPROM"};

// The C64's hardware types by number, 0 to 85, as the VICE manual's list
// names them; a number beyond it has no name.
extern const char *const crt_hardware_names[];
extern const unsigned crt_hardware_count;
const char *crt_hardware_name(unsigned type);

// The mode that the EXROM and GAME lines give at power-on (0 pulls a
// line low, its active state): 16K, 8K, Ultimax, or no cartridge ROM.
enum CrtMode { /* ORDER CRTMODE */
    CRT_16K,
    CRT_8K,
    CRT_ULTIMAX,
    CRT_OFF
};
CrtMode crt_mode(unsigned exrom, unsigned game);
const char *crt_mode_name(CrtMode mode);

struct CrtHeader {
    int machine; // an index into crt_machines, or -1
    std::uint32_t header_length; // as stored
    std::int64_t chips_start; // where the first CHIP is looked for
    unsigned version_major;
    unsigned version_minor;
    unsigned hardware_type;
    unsigned exrom;
    unsigned game;
    unsigned revision;
    std::uint8_t name[crt_name_length];
    std::size_t name_length; // up to the first zero byte
};

// Whether the image starts with one of the signatures: the machine's
// index in crt_machines, or -1.
int crt_machine(const FileImage &image);
CrtHeader parse_crt_header(const FileImage &image);

// What a CHIP packet says wrongly: one line each, and the rest is read.
enum CrtChipFault { /* ORDER CRTCHIPFAULT */
    CHIP_FAULT_NONE = 0,
    CHIP_FAULT_SIZE_ZERO = 1,
    CHIP_FAULT_PAST_END = 2, // its data runs past the file's end
    CHIP_FAULT_BANK = 4, // a bank number beyond any cartridge's
    CHIP_FAULT_PAST_FFFF = 8, // its load address and size run past $FFFF
    CHIP_FAULT_TYPE = 16, // none of the four types
    CHIP_FAULT_PACKET_LENGTH = 32 // a packet length that disagrees with its size
};

// The largest bank number a cartridge has: 16 MB in 8K banks.
inline constexpr unsigned crt_bank_limit = 2047;

struct CrtChip {
    std::int64_t offset; // where its packet starts
    std::uint32_t packet_length;
    unsigned type;
    unsigned bank;
    unsigned load_address;
    unsigned size; // as stored
    std::int64_t data_offset;
    std::int64_t data_held; // bytes of data the image holds (none for RAM)
    unsigned faults; // CrtChipFault bits
};

// The CHIP packets from the header's end, each at the end of the one
// before by its packet length (its size when that is too short), until
// the image ends, a packet runs past it, or no CHIP signature stands
// there; max_chips at most. end is where the reading stopped.
struct CrtChips {
    std::vector<CrtChip> chips;
    std::int64_t end;
    bool no_signature; // stopped at bytes that are no CHIP packet
    bool more; // stopped at max_chips
};
CrtChips parse_crt_chips(const FileImage &image, const CrtHeader &header, std::size_t max_chips);

// The CBM80 signature that a C64 looks for at $8004 at reset: its cold
// start vector is at $8000, its warm start (NMI) vector at $8002.
inline constexpr std::uint8_t crt_cbm80[] = {0xC3, 0xC2, 0xCD, 0x38, 0x30};
inline constexpr unsigned crt_cbm80_at = 0x8004;
inline constexpr unsigned crt_cold_start_vector = 0x8000;
inline constexpr unsigned crt_warm_start_vector = 0x8002;
// An Ultimax cartridge's reset and NMI vectors.
inline constexpr unsigned crt_reset_vector = 0xFFFC;
inline constexpr unsigned crt_nmi_vector = 0xFFFA;
