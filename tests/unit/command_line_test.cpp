// The argument shapes of the command line and the -a address conversion.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "cli/command_line.h"

// One command line and what parsing it must give. Rows with show_usage true fill mode, file_name
// and address_text with placeholders that the test doesn't compare.
struct ShapeCase {
    std::vector<const char *> args; // after the program name
    bool show_usage;
    // Compared only when show_usage is true: 0 for a lone -h, 1 for each other usage row.
    int usage_status;
    RunMode mode;
    const char *file_name;
    // Null means "not compared", while an empty string is a real expectation, as in the row -a ""
    // x.
    const char *address_text;
};

// The number of arguments decides the shape. One is a file name even if it looks like an option,
// except -h; two need -f first and three need -a first. No arguments, or more than three, give the
// usage. So -f -h opens a file named -h.
TEST(CommandLine, EveryArgumentShape)
{
    const ShapeCase cases[] = {
        {{}, true, 1, RUN_AUTO, nullptr, nullptr},
        {{"-h"}, true, 0, RUN_AUTO, nullptr, nullptr},
        {{"game.prg"}, false, 0, RUN_AUTO, "game.prg", nullptr},
        {{"-f"}, false, 0, RUN_AUTO, "-f", nullptr},
        {{"-a"}, false, 0, RUN_AUTO, "-a", nullptr},
        {{"-H"}, false, 0, RUN_AUTO, "-H", nullptr},
        {{"--help"}, false, 0, RUN_AUTO, "--help", nullptr},
        {{"-f", "x"}, false, 0, RUN_FORCE, "x", nullptr},
        {{"-f", "-h"}, false, 0, RUN_FORCE, "-h", nullptr},
        {{"-f", "-f"}, false, 0, RUN_FORCE, "-f", nullptr},
        {{"-h", "x"}, true, 1, RUN_AUTO, nullptr, nullptr},
        {{"x", "-f"}, true, 1, RUN_AUTO, nullptr, nullptr},
        {{"-a", "100"}, true, 1, RUN_AUTO, nullptr, nullptr},
        {{"-F", "x"}, true, 1, RUN_AUTO, nullptr, nullptr},
        {{"-fa", "x"}, true, 1, RUN_AUTO, nullptr, nullptr},
        {{"-a", "0x1000", "x"}, false, 0, RUN_FROM_ADDRESS, "x", "0x1000"},
        {{"-a", "", "x"}, false, 0, RUN_FROM_ADDRESS, "x", ""},
        {{"-a0x1000", "x"}, true, 1, RUN_AUTO, nullptr, nullptr},
        {{"-f", "1", "x"}, true, 1, RUN_AUTO, nullptr, nullptr},
        {{"x", "y", "z"}, true, 1, RUN_AUTO, nullptr, nullptr},
        {{"-a", "1", "x", "y"}, true, 1, RUN_AUTO, nullptr, nullptr},
        {{"-h", "-h", "-h", "-h", "-h"}, true, 1, RUN_AUTO, nullptr, nullptr},
    };
    for (const ShapeCase &c : cases) {
        // The program name counts towards argc, so the row without arguments passes 1. Unlike
        // main's argv, this array has no null pointer at its end, so the parser must go by the
        // count.
        std::vector<const char *> argv{"petpeek"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string shown;
        // The brackets keep an empty argument visible in a failure message: -a "" x shows as [-a]
        // [] [x].
        for (const char *a : c.args)
            shown += std::string(" [") + a + "]";
        SCOPED_TRACE(shown);
        const CommandLine line = parse_command_line(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.show_usage, c.show_usage);
        if (c.show_usage) {
            EXPECT_EQ(line.usage_status, c.usage_status);
            continue;
        }
        EXPECT_EQ(line.mode, c.mode);
        EXPECT_STREQ(line.file_name, c.file_name);
        if (c.address_text) {
            EXPECT_STREQ(line.address_text, c.address_text);
        }
    }
}

struct AddressCase {
    const char *text;
    bool converts;
    // Meaningful only when converts is true.
    std::int32_t value;
};

// A prefix picks the base, digits are taken up to the first that doesn't fit it, and values out of
// range clamp to the int32_t limits. "0778" is octal 77, 7 * 8 + 7 = 63. Only text without a
// leading number is refused.
TEST(CommandLine, AddressConversion)
{
    const AddressCase cases[] = {
        {"4096", true, 4096},
        {"0x1000", true, 4096},
        {"0X1f", true, 31},
        {"0XFF", true, 255},
        {"0xABCDEF", true, 0xABCDEF},
        {"0xabcdef", true, 0xABCDEF},
        {"0x1fg", true, 31},         // g is no hexadecimal digit
        {"0XFGH", true, 15},
        {"0xG", true, 0},            // only the 0 is taken
        {"0x7FFFFFFF", true, INT32_MAX},
        {"0778", true, 63},          // 8 is no octal digit
        {"12a", true, 12},           // a is no decimal digit
        {"010", true, 8},
        {"0800", true, 0}, // octal stops at the 8
        {"12xyz", true, 12},
        {"-1", true, -1},
        {"+7", true, 7},
        {"  \t42", true, 42},
        {"0x", true, 0}, // the 0 is a digit; the x is left over
        {"0", true, 0},
        {"2147483647", true, INT32_MAX},
        {"2147483648", true, INT32_MAX},
        {"0xFFFFFFFF", true, INT32_MAX},
        {"99999999999999999999999", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"-2147483649", true, INT32_MIN},
        {"-99999999999999999999999", true, INT32_MIN},
        {"", false, 0},
        {"xyz", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"   ", false, 0},
        {"x10", false, 0},
    };
    for (const AddressCase &c : cases) {
        // No row expects 12345, so a conversion that reports success without storing a value fails
        // the comparison below.
        std::int32_t value = 12345;
        EXPECT_EQ(convert_address(c.text, &value), c.converts) << "[" << c.text << "]";
        if (c.converts) {
            EXPECT_EQ(value, c.value) << "[" << c.text << "]";
        }
    }
}
