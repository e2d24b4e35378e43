// Shows a CRT cartridge: what its header says (name, machine, hardware
// type, the EXROM and GAME lines and the mode they give), its CHIP packets,
// and the code a C64 starts at: a CBM80 bank's cold start, or an Ultimax
// cartridge's reset vector, with that bank disassembled.
#include "show/show_cartridge.h"

#include <cstdio>
#include <cstring>

#include "cbm/report_output.h"
#include "viewers/disassembler.h"

Cartridge read_cartridge(const FileImage &image)
{
    Cartridge cartridge{};
    cartridge.header = parse_crt_header(image);
    cartridge.chips = parse_crt_chips(image, cartridge.header, crt_listed_chips);
    return cartridge;
}

static void write_header(const ReportOutput &out, const CrtHeader &header)
{
    write_text(out, "Cartridge: \"");
    write_stored_text(out, reinterpret_cast<const char *>(header.name), header.name_length);
    write_text(out, "\"\n");
    const char *machine = header.machine >= 0 ? crt_machines[header.machine].name : "unknown";
    write_format(out, "%s cartridge, version %u.%u, hardware type %u", machine, header.version_major,
                header.version_minor, header.hardware_type);
    // The table of names is the C64's; the other machines number their own.
    const char *name = crt_hardware_name(header.hardware_type);
    if (header.machine == static_cast<int>(crt_c64))
        write_format(out, " (%s)", name ? name : "not in the format's list");
    if (header.revision != 0)
        write_format(out, ", revision %u", header.revision);
    write_text(out, "\n");
    // The lines are the C64's expansion port's.
    if (header.machine == static_cast<int>(crt_c64))
        write_format(out, "EXROM %u, GAME %u: %s\n", header.exrom, header.game,
                    crt_mode_name(crt_mode(header.exrom, header.game)));
    if (header.header_length < crt_standard_header)
        write_format(out, "its header length says $%x: the CHIP packets are read from $%x\n", header.header_length,
                    static_cast<unsigned>(crt_standard_header));
}

static const char *chip_type_name(unsigned type)
{
    return type < sizeof crt_chip_type_names / sizeof crt_chip_type_names[0] ? crt_chip_type_names[type] : "?";
}

// The chip's line, then one for each thing it says wrongly; whether any did.
static bool write_chip(const ReportOutput &out, std::size_t number, const CrtChip &chip)
{
    write_format(out, "%4zu %-6s %5u  $%04x  $%04x\n", number, chip_type_name(chip.type), chip.bank, chip.load_address,
                chip.size);
    if (chip.faults & CHIP_FAULT_TYPE)
        write_format(out, "     its type %u is none of ROM, RAM, Flash and EEPROM\n", chip.type);
    if (chip.faults & CHIP_FAULT_SIZE_ZERO)
        write_format(out, "     its size is 0\n");
    if (chip.faults & CHIP_FAULT_BANK)
        write_format(out, "     bank %u is past any cartridge's (%u at most)\n", chip.bank, crt_bank_limit);
    if (chip.faults & CHIP_FAULT_PAST_FFFF)
        write_format(out, "     $%04x and $%x bytes run past $ffff\n", chip.load_address, chip.size);
    if (chip.faults & CHIP_FAULT_PAST_END)
        write_format(out, "     it runs past the file's end: $%llx of its $%x bytes are there\n",
                    static_cast<unsigned long long>(chip.data_held), chip.size);
    else if (chip.faults & CHIP_FAULT_PACKET_LENGTH)
        write_format(out, "     its packet length $%x disagrees with its size: the next packet is looked for at $%llx\n",
                    chip.packet_length,
                    static_cast<unsigned long long>(
                        chip.offset + (chip.packet_length >= crt_chip_header + chip.size ? chip.packet_length
                                                                                         : crt_chip_header + chip.size)));
    flush_step(out);
    return (chip.faults & ~static_cast<unsigned>(CHIP_FAULT_PACKET_LENGTH)) != 0;
}

// The chip's bytes from its load address up to $ffff, disassembled.
static void disassemble_chip(const ReportOutput &out, const CrtChip &chip, const FileImage &image)
{
    std::int64_t count = chip.data_held;
    if (chip.load_address + count > 0x10000)
        count = 0x10000 - chip.load_address;
    if (count <= 0)
        return;
    const FileImage bank{image.bytes + chip.data_offset, static_cast<std::int32_t>(count)};
    disassemble(out, bank, static_cast<std::int32_t>(chip.load_address), 0);
}

// The byte at a C64 address in a chip, if the chip holds it.
static bool chip_byte(const CrtChip &chip, const FileImage &image, unsigned address, unsigned &value)
{
    if (address < chip.load_address || address - chip.load_address >= chip.data_held)
        return false;
    value = image.bytes[chip.data_offset + (address - chip.load_address)];
    return true;
}

static bool chip_word(const CrtChip &chip, const FileImage &image, unsigned address, unsigned &value)
{
    unsigned low, high;
    if (!chip_byte(chip, image, address, low) || !chip_byte(chip, image, address + 1, high))
        return false;
    value = low | high << 8;
    return true;
}

// The start code: of bank 0, its reset vector when the lines give Ultimax
// mode, else a CBM80 signature at $8004. The chip, or -1.
static int write_start(const ReportOutput &out, const Cartridge &cartridge, const FileImage &image)
{
    const CrtHeader &header = cartridge.header;
    const bool ultimax = crt_mode(header.exrom, header.game) == CRT_ULTIMAX;
    const std::vector<CrtChip> &chips = cartridge.chips.chips;
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const CrtChip &chip = chips[i];
        if (chip.bank != 0)
            continue;
        unsigned first, second;
        if (ultimax) {
            if (chip_word(chip, image, crt_reset_vector, first) && chip_word(chip, image, crt_nmi_vector, second)) {
                write_format(out, "Ultimax reset vector at $%04x: start $%04x, NMI $%04x\n", crt_reset_vector, first,
                            second);
                return static_cast<int>(i);
            }
            continue;
        }
        bool signature = true;
        for (unsigned k = 0; k < sizeof crt_cbm80; ++k) {
            unsigned value;
            signature = signature && chip_byte(chip, image, crt_cbm80_at + k, value) && value == crt_cbm80[k];
        }
        if (signature && chip_word(chip, image, crt_cold_start_vector, first) &&
            chip_word(chip, image, crt_warm_start_vector, second)) {
            write_format(out, "CBM80 at $%04x: cold start $%04x, warm start $%04x\n", crt_cbm80_at, first, second);
            return static_cast<int>(i);
        }
    }
    if (ultimax)
        write_format(out, "no start code: bank 0 holds no reset vector at $%04x\n", crt_reset_vector);
    else
        write_format(out, "no start code: bank 0 holds no CBM80 signature at $%04x\n", crt_cbm80_at);
    return -1;
}

static const char chip_table_head[] = "CHIP Type    Bank  Load   Size\n";

int show_cartridge(const ReportOutput &out, const FileImage &image)
{
    const Cartridge cartridge = read_cartridge(image);
    write_header(out, cartridge.header);
    int status = 0;
    const CrtChips &chips = cartridge.chips;
    if (chips.chips.empty() && !chips.no_signature) {
        write_format(out, "No CHIP packets.\n");
        status = 1;
    } else {
        write_text(out, chip_table_head);
    }
    for (std::size_t i = 0; i < chips.chips.size(); ++i) {
        if (write_chip(out, i + 1, chips.chips[i]))
            status = 1;
    }
    if (chips.no_signature) {
        write_format(out, "no CHIP packet at $%llx: its %lld bytes to the end are not read\n",
                    static_cast<unsigned long long>(chips.end), static_cast<long long>(image.size - chips.end));
        status = 1;
    }
    if (chips.more)
        write_format(out, "the packets after the first %zu are not listed\n", crt_listed_chips);
    // Only a C64's cartridge starts as a C64 does.
    if (cartridge.header.machine == static_cast<int>(crt_c64)) {
        const int start = write_start(out, cartridge, image);
        if (start >= 0) {
            write_text(out, "\n");
            flush_output(out);
            disassemble_chip(out, chips.chips[static_cast<std::size_t>(start)], image);
        }
    }
    flush_output(out);
    return status;
}

int show_cartridge_chip(const ReportOutput &out, const Cartridge &cartridge, const FileImage &image, std::size_t index)
{
    const CrtChip &chip = cartridge.chips.chips[index];
    write_text(out, chip_table_head);
    const int status = write_chip(out, index + 1, chip) ? 1 : 0;
    if (chip.data_held > 0) {
        write_text(out, "\n");
        flush_output(out);
        disassemble_chip(out, chip, image);
    }
    flush_output(out);
    return status;
}

std::vector<std::uint8_t> cartridge_chip_bytes(const Cartridge &cartridge, const FileImage &image,
                                               std::size_t index)
{
    const CrtChip &chip = cartridge.chips.chips[index];
    const std::uint8_t *from = image.bytes + chip.data_offset;
    return std::vector<std::uint8_t>(from, from + chip.data_held);
}
