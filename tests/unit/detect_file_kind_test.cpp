// File kind detection: the decision list, its order, the name tail and
// the size rules.
#include <gtest/gtest.h>

#include <string>

#include "cli/detect_file_kind.h"
#include "fixtures.h"

static Bytes sized(const Bytes &start, std::size_t size)
{
    Bytes bytes = start;
    bytes.resize(size, 0x00);
    return bytes;
}

struct KindCase {
    std::string name;
    std::size_t size;
    Bytes start;
    FileKind kind;
};

TEST(DetectFileKind, DecisionList)
{
    const Bytes basic = hex("01 08");
    const Bytes code = hex("00 C0");
    const Bytes t64 = text_bytes("C64");
    const Bytes pc64 = text_bytes("C64File");
    const Bytes psid = text_bytes("PSID");
    const std::string long_path = std::string(248, 'a') + "/x.d64" + std::string(46, 'b') + ".d64";
    ASSERT_EQ(long_path.size(), 304u);
    // Detection reads a name's tail within its first 255 bytes.
    const std::string long_path_d64_at_253 = std::string(255 - 3, 'a') + "d64" + std::string(45, 'b') + ".prg";
    const KindCase cases[] = {
        {"GAMES.D64", 174848, hex("FF FF"), KIND_D64},
        {"games.d64", 175531, hex("FF FF"), KIND_D64},
        {"games.d64", 196608, hex("FF FF"), KIND_D64},
        {"games.d64", 197376, hex("FF FF"), KIND_D64},
        {"d64", 196608, basic, KIND_D64},
        {"xd64", 174848, code, KIND_D64},
        {"games.d64", 174847, basic, KIND_BASIC},
        {"games.d64", 174849, code, KIND_MACHINE_CODE},
        {"games.d64", 1000, code, KIND_MACHINE_CODE},
        {"tape.t64", 500, t64, KIND_T64},
        {"TAPE.T64", 7, t64, KIND_T64},
        {"tape.t64", 500, pc64, KIND_T64},
        {"tape.t64", 500, text_bytes("c64"), KIND_MACHINE_CODE},
        {"tune.sid", 500, psid, KIND_PSID},
        {"tune.sid", 500, text_bytes("RSID"), KIND_PSID},
        {"TUNE.SID", 500, text_bytes("RSID"), KIND_PSID},
        {"tune.sid", 500, text_bytes("rsid"), KIND_MACHINE_CODE},
        {"tune.sid", 500, text_bytes("RSIX"), KIND_MACHINE_CODE},
        {"tune.prg", 500, text_bytes("RSID"), KIND_MACHINE_CODE},
        {"tune.prg", 500, psid, KIND_MACHINE_CODE},
        {"tune.sid", 500, basic, KIND_BASIC},
        {"tune.sid", 500, pc64, KIND_PC64},
        {"X.P00", 500, pc64, KIND_PC64},
        {"x.p00", 7, pc64, KIND_PC64}, // the signature and nothing more
        {"x.prg", 500, pc64, KIND_PC64},
        {"x.seq", 500, pc64, KIND_PC64},
        {"x.usr", 500, pc64, KIND_PC64},
        {"x.r64", 500, pc64, KIND_PC64},
        {"x.d00", 500, pc64, KIND_MACHINE_CODE},
        {"x.p00", 500, basic, KIND_BASIC},
        {"x.p00", 500, text_bytes("c64file"), KIND_MACHINE_CODE},
        {"x.p00", 500, text_bytes("C64FILE"), KIND_MACHINE_CODE},
        {"x.prg", 7, basic, KIND_BASIC},
        {"x.prg", 6, basic, KIND_MACHINE_CODE},
        {"x.d64", 6, basic, KIND_MACHINE_CODE},
        {"ab", 500, basic, KIND_MACHINE_CODE},
        {"ab", 174848, basic, KIND_MACHINE_CODE},
        {"disks.d64/readme", 174848, code, KIND_MACHINE_CODE},
        {"disks.d64/readme", 174848, basic, KIND_BASIC},
        {long_path, 174848, code, KIND_MACHINE_CODE},
        {long_path_d64_at_253, 174848, code, KIND_D64},
        {std::string(255 - 3, 'a') + "T64" + std::string(10, 'z'), 100, t64, KIND_T64},
        {"x.prg", 500, code, KIND_MACHINE_CODE},
        // Bytes from 128 up are not lower-cased and match no tail.
        {"x.\xC4" "64", 174848, code, KIND_MACHINE_CODE},
    };
    for (const KindCase &c : cases) {
        const Bytes bytes = sized(c.start, c.size);
        const ExactCopy copy(bytes);
        EXPECT_EQ(detect_file_kind(c.name.c_str(), copy.image()), c.kind)
            << c.name.substr(0, 40) << " size " << c.size;
    }
}

TEST(DetectFileKind, ShortImagesReadNoLeadingBytes)
{
    // Rule 2 comes before any signature test: these, shorter than the
    // longest signature that detection reads ("C64File", 7 bytes), must
    // not read past their few bytes (a sanitizer build checks that).
    for (std::size_t size = 0; size < 7; ++size) {
        const ExactCopy copy(Bytes(size, 0x01));
        EXPECT_EQ(detect_file_kind("tape.t64", copy.image()), KIND_MACHINE_CODE) << size;
    }
}
