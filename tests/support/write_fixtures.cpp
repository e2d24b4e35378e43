// Writes the worked examples and one broken file of each kind into a
// folder, for tests that run outside this build, such as the browser test.
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures.h"
#include "petscii_art.h"
#include "stored_fields.h"
#include "worked_examples.h"

struct NamedFile {
    std::string name;
    Bytes bytes;
};

// Each broken file holds a fault that the listers must survive.
static std::vector<NamedFile> broken_files()
{
    D64Builder looping_disk;
    looping_disk.header("LOOPING", "LP", "2A")
        .link(18, 1, 18, 4)
        .entry(18, 1, 0, 0x82, "FIRST", 3)
        .link(18, 4, 18, 1) // back to the first block
        .entry(18, 4, 0, 0x81, "SECOND", 700);
    T64Builder short_tape(padded("SHORT TAPE", 24, ' '), 30, 2); // claims 30 entries, holds 2
    short_tape.entry(0, 1, 0x82, 0x0801, 0x0900, padded("ONLY", 16, ' '));
    Bytes short_tune = psid_header("Cut", "Off", "", 2, 1, 0x1000, 0x1003);
    short_tune.resize(60);
    Bytes endless_name = text_bytes("C64File");
    endless_name.push_back(0);
    endless_name.insert(endless_name.end(), 300, 0x41);
    return {
        {"cut-off.prg", hex("00 C0 A9 01 8D 20")},          // STA without its high byte
        {"self-link.prg", hex("01 08 01 08 0A 00 99 00")},   // a line linking to itself
        {"looping.d64", looping_disk.bytes},
        {"short.t64", short_tape.bytes},
        {"short.sid", short_tune},
        {"endless.p00", endless_name},
        {"empty.prg", Bytes{}},
    };
}

// Bytes of 0x80 and above that reach the report unconverted (Latin-1 PSID
// texts, shifted spaces inside file names) or that screens draw as PETSCII.
static std::vector<NamedFile> high_byte_files()
{
    D64Builder disk;
    disk.header("SHIFTED", "SH", "2A").link(18, 1, 0, 255).entry(18, 1, 0, 0x82, hex("41 A0 42"), 1).bam_used(1);
    return {
        {"latin-1.sid", psid_header("Caf\xE9 \xA9 \xFF", "\x80\x9F\xA0\xC4", "1987", 1, 1, 0x1000, 0x1003)},
        {"shifted.d64", disk.bytes},
        {"schoene.sid", latin1_tune()},
        {"hostile.sid", hostile_tune()},
        {"hostile.t64", hostile_tape()},
        {"padded.p00", padded_container()},
        {"petscii-art.d64", art_disk()},
        {"petscii-art.prg", art_program()},
    };
}

// The disk of the C64-view tests (tests/terminal/c64_view_test.sh and
// web/test/checks/panels.py's c64_view), which work its listing out from these
// bytes: the BAM counts 21 free sectors on track 1 and 20 on track 2, and
// track 18's 17, which a C64 does not count; a scratched entry comes
// before the one file.
static NamedFile view_disk()
{
    D64Builder disk;
    disk.header("VIEW", "VW", "2A")
        .link(18, 1, 0, 255)
        .entry(18, 1, 0, 0x00, "OLD", 10)
        .entry(18, 1, 1, 0x82, "NEW", 3)
        .bam_free(1, 21)
        .bam_free(2, 20)
        .bam_free(18, 17);
    return {"view.d64", disk.bytes};
}

static bool write_file(const std::string &path, const Bytes &bytes)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // An empty vector's data() may be null, which fwrite must not get.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: write_fixtures folder\n", stderr);
        return 1;
    }
    std::vector<NamedFile> files = {
        {"worked.prg", worked_machine_code()},  {"worked-basic.prg", worked_basic_program()},
        {"WORKED.D64", worked_disk(35, false)}, {"worked-40.d64", worked_disk(40, true)},
        {"worked.t64", worked_tape()},          {"worked.sid", worked_tune()},
        {"WORKED.P00", worked_container()},      view_disk(),
    };
    for (const auto &more : {broken_files(), high_byte_files()})
        files.insert(files.end(), more.begin(), more.end());
    // 64 KiB of code without a load address, for -a: a fixed sequence, so
    // that every run lists the same 40,000 or so instructions.
    Bytes code(65536);
    std::uint32_t state = 2463534242u;
    for (std::uint8_t &byte : code) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<std::uint8_t>(state);
    }
    files.push_back({"code-64k.bin", code});
    for (const NamedFile &file : files) {
        if (!write_file(std::string(argv[1]) + "/" + file.name, file.bytes)) {
            std::perror(file.name.c_str());
            return 1;
        }
    }
    return 0;
}
