// Lists a TAP tape as LOAD finds its files: each with its header's type,
// name and addresses, where it lies in seconds from the start, and how
// the two copies of its header and of its data read.
#include "disk/tap_listing.h"

#include <cinttypes>
#include <cstdio>

#include "cbm/report_output.h"

static const char *copy_text(TapCopy copy)
{
    static const char *const texts[] = {"-", "ok", "bad", "cut"};
    return texts[copy];
}

std::string tap_copies_text(const TapCopies &copies)
{
    if (copies.copy[0] == COPY_MISSING && copies.copy[1] == COPY_MISSING)
        return "-";
    std::string text;
    for (int c = 0; c < 2; ++c) {
        if (c)
            text += ' ';
        if (c == copies.used)
            text += std::string("[") + copy_text(copies.copy[c]) + "]";
        else
            text += copy_text(copies.copy[c]);
    }
    return text;
}

const char *tap_type_name(unsigned type)
{
    switch (type) {
    case tap_basic_program: return "BASIC";
    case tap_program: return "PRG";
    case tap_data_header: return "SEQ";
    case tap_end_of_tape: return "END";
    default: return "-";
    }
}

std::string tap_data_fault_text(const TapFile &file)
{
    const TapCopy used = file.data.copy[file.data.used];
    const std::string copy = file.data.used == 0 ? "the first copy" : "the second copy";
    if (used == COPY_BAD_CHECKSUM)
        return "no copy of its data holds its checksum: the bytes are " + copy + "'s";
    if (used == COPY_CUT)
        return "no copy of its data reads to its end: the bytes are " + copy + "'s, up to a read error";
    return "";
}

static double seconds(const TapContents &tape, std::uint64_t cycles)
{
    return static_cast<double>(cycles) / tape.header.clock_hz;
}

static const char *machine_name(const TapHeader &header)
{
    if (header.c16)
        return "C16";
    static const char *const names[] = {"C64", "VIC-20", "C16"};
    return header.machine < 3 ? names[header.machine] : "C64";
}

static const char *video_name(unsigned video)
{
    static const char *const names[] = {"PAL", "NTSC", "old NTSC", "PAL-N"};
    return video < 4 ? names[video] : "PAL";
}

static void write_stretch(const ReportOutput &out, const TapContents &tape, const TapStretch &stretch)
{
    write_format(out, "    %.1f-%.1f s: ", seconds(tape, stretch.start_cycle), seconds(tape, stretch.end_cycle));
    if (stretch.leader_only)
        write_format(out, "a leader of %" PRIu64 " pulses with no block after it\n", stretch.pulses);
    else
        write_format(out, "%" PRIu64 " pulses not in the ROM loader's format (a turbo loader's, or noise)\n",
                     stretch.pulses);
}

static void write_file(const ReportOutput &out, const TapContents &tape, std::size_t number, const TapFile &file)
{
    write_format(out, "%3zu %-5s \"", number, tap_type_name(file.type));
    write_petscii_text(out, file.name, file.name_length, false);
    write_format(out, "\" %*s$%04x-$%04x %7.1f-%-7.1f %-9s %s", static_cast<int>(16 - file.name_length), "",
                 file.start_address, file.end_address, seconds(tape, file.start_cycle), seconds(tape, file.end_cycle),
                 tap_copies_text(file.header).c_str(), tap_copies_text(file.data).c_str());
    if (file.type == tap_data_header)
        write_format(out, ", %u block%s", file.data_blocks, file.data_blocks == 1 ? "" : "s");
    write_text(out, "\n");
    flush_step(out);
}

void write_tap_directory(const ReportOutput &out, const TapContents &tape)
{
    const TapHeader &header = tape.header;
    write_format(out, "Tape: %s, TAP version %u, %s, %.1f seconds\n", machine_name(header), header.version,
                 video_name(header.video), seconds(tape, tape.total_cycles));
    const std::int64_t held = header.data_end - tap_first_pulse;
    if (held != static_cast<std::int64_t>(header.data_size))
        write_format(out, "its header says %" PRIu32 " bytes of pulses, the file holds %" PRId64 "\n", header.data_size,
                     held);
    write_format(out, "No. Type  Name               Start-End   Seconds         Header    Data\n");
    // Files and stretches in the order of the tape.
    std::size_t stretch = 0;
    for (std::size_t i = 0; i < tape.files.size(); ++i) {
        const TapFile &file = tape.files[i];
        for (; stretch < tape.stretches.size() && tape.stretches[stretch].start_cycle < file.start_cycle; ++stretch)
            write_stretch(out, tape, tape.stretches[stretch]);
        write_file(out, tape, i + 1, file);
    }
    for (; stretch < tape.stretches.size(); ++stretch)
        write_stretch(out, tape, tape.stretches[stretch]);
    if (tape.files.empty())
        write_format(out, "No files found.\n");
    if (tape.files_left_out)
        write_format(out, "%zu more files after the first %zu are not listed\n", tape.files_left_out, tap_listed_files);
    if (tape.stretches_left_out)
        write_format(out, "%zu more stretches after the first %zu are not listed\n", tape.stretches_left_out,
                     tap_listed_files);
}
