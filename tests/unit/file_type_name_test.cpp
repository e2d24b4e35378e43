// The names of the 1541 file-type byte: eleven names and "???".
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cbm/file_type_name.h"

TEST(FileTypeName, EveryByteValue)
{
    const std::map<int, std::string> named = {
        {0x00, "SCR"},  {0x80, "DEL"},  {0x81, "SEQ"},  {0x82, "PRG"},  {0x83, "USR"}, {0x84, "REL"},
        {0xC0, "DEL<"}, {0xC1, "SEQ<"}, {0xC2, "PRG<"}, {0xC3, "USR<"}, {0xC4, "REL<"},
    };
    for (int b = 0; b < 256; ++b) {
        const auto it = named.find(b);
        const std::string expected = it == named.end() ? "???" : it->second;
        EXPECT_EQ(file_type_name(static_cast<std::uint8_t>(b)), expected) << std::hex << b;
    }
}

TEST(FileTypeName, TextsStayValidAcrossCalls)
{
    // A name shared through one static buffer would change under the caller.
    const char *first = file_type_name(0x82);
    const char *unknown = file_type_name(0x01);
    file_type_name(0xC4);
    file_type_name(0x7F);
    EXPECT_STREQ(first, "PRG");
    EXPECT_STREQ(unknown, "???");
}
