// Shows a CRT cartridge: what its header says (name, machine, hardware
// type, the EXROM and GAME lines and the mode they give), its CHIP packets,
// and the code a C64 starts at: a CBM80 bank's cold start, or an Ultimax
// cartridge's reset vector, with that bank disassembled.
#include "viewers/crt_report.h"

#include <cstdio>
#include <cstring>
#include <string>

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

const char *crt_chip_type_name(unsigned type)
{
    return type < sizeof crt_chip_type_names / sizeof crt_chip_type_names[0] ? crt_chip_type_names[type] : "?";
}

std::vector<std::string> crt_chip_fault_lines(const CrtChip &chip)
{
    std::vector<std::string> lines;
    char line[160];
    if (chip.faults & CHIP_FAULT_TYPE) {
        std::snprintf(line, sizeof line, "its type %u is none of ROM, RAM, Flash and EEPROM", chip.type);
        lines.push_back(line);
    }
    if (chip.faults & CHIP_FAULT_SIZE_ZERO)
        lines.push_back("its size is 0");
    if (chip.faults & CHIP_FAULT_BANK) {
        std::snprintf(line, sizeof line, "bank %u is past any cartridge's (%u at most)", chip.bank, crt_bank_limit);
        lines.push_back(line);
    }
    if (chip.faults & CHIP_FAULT_PAST_FFFF) {
        std::snprintf(line, sizeof line, "$%04x and $%x bytes run past $ffff", chip.load_address, chip.size);
        lines.push_back(line);
    }
    if (chip.faults & CHIP_FAULT_PAST_END) {
        std::snprintf(line, sizeof line, "it runs past the file's end: $%llx of its $%x bytes are there",
                      static_cast<unsigned long long>(chip.data_held), chip.size);
        lines.push_back(line);
    } else if (chip.faults & CHIP_FAULT_PACKET_LENGTH) {
        const std::int64_t stored = crt_chip_header + (chip.type == crt_chip_ram ? 0 : chip.size);
        const std::int64_t next = chip.offset + (chip.packet_length >= stored ? chip.packet_length : stored);
        std::snprintf(line, sizeof line,
                      "its packet length $%x disagrees with its size: the next packet is looked for at $%llx",
                      chip.packet_length, static_cast<unsigned long long>(next));
        lines.push_back(line);
    }
    return lines;
}

// The chip's line, then one for each thing it says wrongly.
static void write_chip(const ReportOutput &out, std::size_t number, const CrtChip &chip)
{
    write_format(out, "%4zu %-6s %5u  $%04x  $%04x\n", number, crt_chip_type_name(chip.type), chip.bank,
                 chip.load_address, chip.size);
    for (const std::string &line : crt_chip_fault_lines(chip))
        write_format(out, "     %s\n", line.c_str());
    flush_step(out);
}

void disassemble_to_top(const ReportOutput &out, const FileImage &bytes, unsigned address)
{
    std::int64_t count = bytes.size;
    if (address + count > 0x10000)
        count = 0x10000 - static_cast<std::int64_t>(address);
    if (count <= 0)
        return;
    disassemble(out, FileImage{bytes.bytes, static_cast<std::int32_t>(count)}, static_cast<std::int32_t>(address), 0);
}

// The chip's bytes from its load address up to $ffff, disassembled.
static void disassemble_chip(const ReportOutput &out, const CrtChip &chip, const FileImage &image)
{
    disassemble_to_top(out, FileImage{image.bytes + chip.data_offset, static_cast<std::int32_t>(chip.data_held)},
                       chip.load_address);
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

void show_cartridge(const ReportOutput &out, const FileImage &image)
{
    const Cartridge cartridge = read_cartridge(image);
    write_header(out, cartridge.header);
    const CrtChips &chips = cartridge.chips;
    if (chips.chips.empty() && !chips.no_signature) {
        write_format(out, "No CHIP packets.\n");
    } else {
        write_text(out, chip_table_head);
    }
    for (std::size_t i = 0; i < chips.chips.size(); ++i)
        write_chip(out, i + 1, chips.chips[i]);
    if (chips.no_signature)
        write_format(out, "no CHIP packet at $%llx: its %lld bytes to the end are not read\n",
                     static_cast<unsigned long long>(chips.end), static_cast<long long>(image.size - chips.end));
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
}
