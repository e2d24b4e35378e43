// The preview's note for a name that claims a disk, a tape or a tune that
// its bytes are not: which files get it, and its exact line.
#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "cli/detect_file_kind.h"
#include "notes/misfit_note.h"
#include "fixtures.h"

namespace {

struct NoteCase {
    std::string name;
    Bytes bytes;
    std::string note; // empty: no note, the usual report
};

std::string code_hint(const std::string &word)
{
    return "; petpeek -f " + word + " shows it as code\n";
}

Bytes starting(const std::string &text, std::size_t size)
{
    Bytes bytes = text_bytes(text);
    bytes.resize(size, 0x00);
    return bytes;
}

} // namespace

TEST(MisfitNote, NamesThatClaimWhatTheBytesAreNot)
{
    const std::string d64_sizes = " bytes, where a D64 image has 174848, 175531, 196608, 197376, 205312 or 206114";
    const std::string no_tune = ": not a tune: it starts with neither \"PSID\" nor \"RSID\"";
    const NoteCase cases[] = {
        // A disk of 43 tracks, and sizes that are disks: those of 42 tracks
        // and of the other drives are petpeek-show's, not petpeek's.
        {"forty-three.d64", Bytes(205312 + 17 * 256, 0),
         "forty-three.d64: not a disk image: 209664" + d64_sizes + code_hint("forty-three.d64")},
        {"forty-two.d64", Bytes(206114, 0), ""},
        {"disk.d81", Bytes(819200, 0), ""},
        {"disk.D82", Bytes(1066496, 0), ""},
        {"disk.d71", Bytes(174848, 0),
         "disk.d71: not a disk image: 174848 bytes, where a D71 image has 349696 or 351062" + code_hint("disk.d71")},
        {"disk.d80", Bytes(100, 0), "disk.d80: not a disk image: 100 bytes, where a D80 image has 533248" + code_hint("disk.d80")},
        {"GAME.D64", Bytes(174848, 0), ""},
        {"game.d64", Bytes(197376, 0), ""},
        {"x.d64", Bytes(3, 0), "x.d64: not a disk image: 3" + d64_sizes + code_hint("x.d64")},
        // A BASIC program under a disk's name is listed as usual.
        {"x.d64", starting("\x01\x08", 500), ""},
        {"tape.t64", starting("c64", 500), "tape.t64: not a tape image: it does not start with \"C64\"" + code_hint("tape.t64")},
        {"tape.t64", text_bytes("C64"), "tape.t64: not a tape image: only 3 bytes" + code_hint("tape.t64")},
        {"tape.t64", starting("C64", 7), ""}, // as long as the longest signature, "C64File"
        {"tune.sid", starting("PSIX", 500), "tune.sid" + no_tune + code_hint("tune.sid")},
        {"tune.sid", text_bytes("PSID"), "tune.sid: not a tune: only 4 bytes" + code_hint("tune.sid")},
        {"tune.sid", starting("RSID", 124), ""},
        {"TUNE.SID", starting("PSID", 124), ""},
        // A TAP and a CRT by their signatures; anything else under their
        // names gets the note.
        {"tape.tap", starting("C64-TAPE-RAW", 40), ""},
        {"TAPE.TAP", starting("C16-TAPE-RAW", 40), ""},
        {"tape.tap", starting("C64-TAPE-ROW", 40),
         "tape.tap: not a tape image: it starts with neither \"C64-TAPE-RAW\" nor \"C16-TAPE-RAW\"" +
             code_hint("tape.tap")},
        {"game.crt", starting("C64 CARTRIDGE   ", 80), ""},
        {"game.crt", starting("VIC20 CARTRIDGE ", 80), ""},
        {"game.crt", starting("C64 CARTRIDGE", 80),
         "game.crt: not a cartridge: it starts with none of the cartridges' signatures (\"C64 CARTRIDGE   \" and "
         "the like)" +
             code_hint("game.crt")},
        // A .lnx that is code, one too short, a Lynx archive, and a BASIC
        // program without a Lynx's directory, which is listed as usual.
        {"games.lnx", starting("\x00\xC0", 500),
         "games.lnx: not a Lynx archive: no line with \"LYNX\" follows a BASIC program" + code_hint("games.lnx")},
        {"GAMES.LNX", text_bytes("ab"), "GAMES.LNX: not a Lynx archive: only 2 bytes" + code_hint("GAMES.LNX")},
        {"games.lnx", lynx_archive({{"A", 'P', hex("01 08 00 00")}}), ""},
        {"games.lnx", lynx_stub(), ""},
        // A PC64 container whose tail starts with s.
        {"tune.sid", starting("C64File", 100), ""},
        // The disks of GCR tracks by their signatures, any of them under any
        // of their names.
        {"disk.g64", starting("GCR-1540", 500),
         "disk.g64: not a G64 disk image: it does not start with \"GCR-1541\"" + code_hint("disk.g64")},
        {"disk.G71", starting("GCR-1541", 500), ""},
        {"disk.g71", Bytes(500, 0),
         "disk.g71: not a G71 disk image: it does not start with \"GCR-1571\"" + code_hint("disk.g71")},
        {"disk.nib", text_bytes("MNIB-1541-RA"),
         "disk.nib: not a NIB disk image: only 12 bytes" + code_hint("disk.nib")},
        {"disk.nib", starting("MNIB-1541-RAW", 300), ""},
        {"disk.g64", starting("MNIB-1541-RAW", 300), ""},
        // No other name gets a note, however its bytes read.
        {"x.prg", Bytes(500, 0), ""},
        {"x.d6", Bytes(500, 0), ""},
        {"disks.d64/readme", Bytes(500, 0), ""},
        // The name as outside text: UTF-8 whole, a control byte as its
        // picture; in the command, as a shell reads it back.
        {"h\xC3\xA4ll.sid", Bytes(500, 0), "h\xC3\xA4ll.sid" + no_tune + code_hint("'h\xC3\xA4ll.sid'")},
        {"a\x1B[2Jb.sid", Bytes(500, 0), "a\xE2\x90\x9B[2Jb.sid" + no_tune + code_hint("$'a\\x1b[2Jb.sid'")},
        // The command quotes what a shell would take apart.
        {"my tune.sid", Bytes(500, 0), "my tune.sid" + no_tune + code_hint("'my tune.sid'")},
        {"it's.sid", Bytes(500, 0), "it's.sid" + no_tune + code_hint("'it'\\''s.sid'")},
        {"$HOME.sid", Bytes(500, 0), "$HOME.sid" + no_tune + code_hint("'$HOME.sid'")},
        {"-f.sid", Bytes(500, 0), "-f.sid" + no_tune + code_hint("./-f.sid")},
    };
    for (const NoteCase &c : cases) {
        const ExactCopy copy(c.bytes);
        bool written = false;
        const std::string out = report_text([&](const ReportOutput &output) { written = write_misfit_note(output, c.name.c_str(), copy.image()); }, DISPLAY_UTF8);
        EXPECT_EQ(out, c.note) << c.name << " of " << c.bytes.size() << " bytes";
        EXPECT_EQ(written, !c.note.empty()) << c.name;
    }
}
