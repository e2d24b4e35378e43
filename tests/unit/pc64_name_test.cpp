// The PC64 container viewer: the stored name up to its zero byte or the
// end of the file, at most 255 characters, 0xA0 kept as it is.
#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "fixtures.h"
#include "worked_examples.h"
#include "viewers/pc64_name.h"

static std::string shown(const Bytes &bytes)
{
    return report_of(show_pc64_name, bytes);
}

static Bytes container(const Bytes &after_signature)
{
    Bytes bytes = text_bytes("C64File");
    bytes.push_back(0);
    bytes.insert(bytes.end(), after_signature.begin(), after_signature.end());
    return bytes;
}

TEST(Pc64Name, WorkedExample)
{
    EXPECT_EQ(shown(worked_container()), worked_container_report);
}

TEST(Pc64Name, Names)
{
    struct Case {
        const char *bytes;
        const char *line;
    };
    const Case cases[] = {
        {"00 41 42", "\n"},
        {"41 A0 42 A0 A0 00", "A\xA0" "B\xA0\xA0\n"},
        {"AB C0 C2 DD 7F 80 EB FF 00", "+-||@@@@\n"},
        {"41 42 43", "ABC\n"}, // no terminator: up to the end of the file
    };
    for (const Case &c : cases)
        EXPECT_EQ(shown(container(hex(c.bytes))), c.line) << c.bytes;
}

TEST(Pc64Name, ImagesEndingAtOrBeforeTheName)
{
    EXPECT_EQ(shown(container(Bytes{})), "\n");
    EXPECT_EQ(shown(text_bytes("C64File")), "\n");
}

// The image is the first size bytes of a longer buffer whose next byte is
// printable, so a read one byte too far shows in the output even without
// a sanitizer; the exact-size copy makes a sanitizer build fail as well.
static std::string shown_with_sentinel(const Bytes &bytes)
{
    Bytes buffer = bytes;
    buffer.push_back('Z');
    const FileImage image{buffer.data(), static_cast<std::int32_t>(bytes.size())};
    return report_text([&](const ReportOutput &out) { show_pc64_name(out, image); });
}

TEST(Pc64Name, NameRunningToTheEndOfTheFile)
{
    for (std::size_t length : {1u, 5u, 254u, 255u}) {
        const Bytes bytes = container(Bytes(length, 'N'));
        const std::string expected = std::string(length, 'N') + "\n";
        EXPECT_EQ(shown_with_sentinel(bytes), expected) << length;
        EXPECT_EQ(shown(bytes), expected) << length;
    }
}

TEST(Pc64Name, FileExactlyAsLongAsItsSignature)
{
    const Bytes signature = container(Bytes{});
    ASSERT_EQ(signature.size(), 8u);
    EXPECT_EQ(shown_with_sentinel(signature), "\n");
    EXPECT_EQ(shown_with_sentinel(text_bytes("C64File")), "\n");
}

TEST(Pc64Name, AtMost255Characters)
{
    Bytes name(300, 'N');
    name.push_back(0);
    EXPECT_EQ(shown(container(name)), std::string(255, 'N') + "\n");
}
