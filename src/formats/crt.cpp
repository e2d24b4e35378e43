// Reads a CRT cartridge's header and CHIP packets, never outside the
// image: lengths, sizes and banks come from the file and may say
// anything. The layout and the hardware types are those of the CRT
// document in the VICE manual ("The CRT cartridge image format", after
// Peter Schepers' CRT.TXT, from the CCS64 emulator's format).
#include "formats/crt.h"

#include <cstring>

const char *const crt_hardware_names[] = {
    "Normal cartridge", "Action Replay", "KCS Power Cartridge", "Final Cartridge III", "Simons' BASIC",
    "Ocean type 1", "Expert Cartridge", "Fun Play, Power Play", "Super Games", "Atomic Power",
    // 10
    "Epyx Fastload", "Westermann Learning", "Rex Utility", "Final Cartridge I", "Magic Formel",
    "C64 Game System, System 3", "WarpSpeed", "Dinamic", "Zaxxon, Super Zaxxon (SEGA)",
    "Magic Desk, Domark, HES Australia",
    // 20
    "Super Snapshot V5", "Comal-80", "Structured BASIC", "Ross", "Dela EP64", "Dela EP7x8", "Dela EP256",
    "Rex EP256", "Mikro Assembler", "Final Cartridge Plus",
    // 30
    "Action Replay 4", "Stardos", "EasyFlash", "EasyFlash Xbank", "Capture", "Action Replay 3", "Retro Replay",
    "MMC64", "MMC Replay", "IDE64",
    // 40
    "Super Snapshot V4", "IEEE-488", "Game Killer", "Prophet64", "EXOS", "Freeze Frame", "Freeze Machine",
    "Snapshot64", "Super Explode V5.0", "Magic Voice",
    // 50
    "Action Replay 2", "MACH 5", "Diashow-Maker", "Pagefox", "Kingsoft", "Silverrock 128K", "Formel 64", "RGCD",
    "RR-Net MK3", "EasyCalc",
    // 60
    "GMod2", "MAX Basic", "GMod3", "ZIPP-CODE 48", "Blackbox V8", "Blackbox V3", "Blackbox V4", "REX RAM-Floppy",
    "BIS-Plus", "SD-BOX",
    // 70
    "MultiMAX", "Blackbox V9", "Lt. Kernal Host Adaptor", "RAMLink", "H.E.R.O. (Drean)", "IEEE Flash! 64",
    "Turtle Graphics II", "Freeze Frame MK2", "Partner 64", "Hyper-BASIC",
    // 80
    "Universal Cartridge 1", "Universal Cartridge 1.5", "Universal Cartridge 2", "BMP Data Turbo 2000",
    "Profi-DOS", "Magic Desk 16",
};
const unsigned crt_hardware_count = sizeof crt_hardware_names / sizeof crt_hardware_names[0];

const char *crt_hardware_name(unsigned type)
{
    return type < crt_hardware_count ? crt_hardware_names[type] : nullptr;
}

CrtMode crt_mode(unsigned exrom, unsigned game)
{
    const bool exrom_low = exrom == 0;
    const bool game_low = game == 0;
    if (exrom_low)
        return game_low ? CRT_16K : CRT_8K;
    return game_low ? CRT_ULTIMAX : CRT_OFF;
}

const char *crt_mode_name(CrtMode mode)
{
    static const char *const names[] = {"16K cartridge", "8K cartridge", "Ultimax cartridge",
                                        "no cartridge ROM at power-on"};
    return names[mode];
}

static std::uint32_t be32(const FileImage &image, std::int64_t at)
{
    return static_cast<std::uint32_t>(image_be16(image, at)) << 16 | image_be16(image, at + 2);
}

int crt_machine(const FileImage &image)
{
    if (!image_holds(image, 0, static_cast<std::int64_t>(crt_signature_length)))
        return -1;
    for (std::size_t i = 0; i < sizeof crt_machines / sizeof crt_machines[0]; ++i) {
        if (std::memcmp(image.bytes, crt_machines[i].signature, crt_signature_length) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

CrtHeader parse_crt_header(const FileImage &image)
{
    CrtHeader header{};
    header.machine = crt_machine(image);
    header.header_length = be32(image, crt_header_length);
    // Files that say $20 still put their first CHIP at $40; a longer
    // header is taken as it says.
    header.chips_start = header.header_length > crt_standard_header ? header.header_length : crt_standard_header;
    header.version_major = image_byte(image, crt_version);
    header.version_minor = image_byte(image, crt_version + 1);
    header.hardware_type = image_be16(image, crt_hardware_type);
    header.exrom = image_byte(image, crt_exrom);
    header.game = image_byte(image, crt_game);
    header.revision = image_byte(image, crt_revision);
    for (; header.name_length < crt_name_length; ++header.name_length) {
        const std::int64_t at = crt_name + static_cast<std::int64_t>(header.name_length);
        if (!image_holds(image, at, 1) || image.bytes[at] == 0)
            break;
        header.name[header.name_length] = image.bytes[at];
    }
    return header;
}

CrtChips parse_crt_chips(const FileImage &image, const CrtHeader &header, std::size_t max_chips)
{
    CrtChips result{};
    std::int64_t at = header.chips_start;
    while (image_holds(image, at, crt_chip_header)) {
        if (std::memcmp(image.bytes + at, crt_chip_signature, crt_chip_signature_length) != 0) {
            result.no_signature = true;
            break;
        }
        if (result.chips.size() >= max_chips) {
            result.more = true;
            break;
        }
        CrtChip chip{};
        chip.offset = at;
        chip.packet_length = be32(image, at + crt_chip_packet_length);
        chip.type = image_be16(image, at + crt_chip_type);
        chip.bank = image_be16(image, at + crt_chip_bank);
        chip.load_address = image_be16(image, at + crt_chip_load);
        chip.size = image_be16(image, at + crt_chip_size);
        chip.data_offset = at + crt_chip_header;
        if (chip.size == 0)
            chip.faults |= CHIP_FAULT_SIZE_ZERO;
        if (chip.bank > crt_bank_limit)
            chip.faults |= CHIP_FAULT_BANK;
        if (chip.load_address + chip.size > 0x10000)
            chip.faults |= CHIP_FAULT_PAST_FFFF;
        if (chip.type >= sizeof crt_chip_type_names / sizeof crt_chip_type_names[0])
            chip.faults |= CHIP_FAULT_TYPE;
        // A RAM chip stores no data; the others their size in bytes.
        const std::int64_t stored = chip.type == crt_chip_ram ? 0 : chip.size;
        if (chip.packet_length != static_cast<std::uint64_t>(crt_chip_header + stored) && chip.type != crt_chip_ram)
            chip.faults |= CHIP_FAULT_PACKET_LENGTH;
        const std::int64_t room = image.size - chip.data_offset;
        chip.data_held = stored <= room ? stored : room;
        if (stored > room)
            chip.faults |= CHIP_FAULT_PAST_END;
        result.chips.push_back(chip);
        if (stored > room) {
            at = image.size;
            break;
        }
        // The packet length says where the next one starts; one too short
        // to hold its own data is passed by the data's size.
        const std::int64_t by_length = static_cast<std::int64_t>(chip.packet_length);
        at += by_length >= crt_chip_header + stored ? by_length : crt_chip_header + stored;
    }
    result.end = at < image.size ? at : image.size;
    return result;
}
