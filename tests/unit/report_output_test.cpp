// The output that reports are written to: each carries its own form and
// set, so that two at once never meet, and a step is flushed when asked.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cbm/display_form.h"
#include "cbm/report_output.h"

// Three outputs written in turns, each in its own form and set: a BEL
// stored byte as it is and as its control picture U+2407, PETSCII 0x41
// as "A" in the C64's first set and "a" in its lower and upper case set.
TEST(ReportOutput, OutputsInTwoFormsAtOnceKeepTheirOwn)
{
    std::string piped, lower, upper;
    const ReportOutput to_pipe = text_output(piped, DISPLAY_BYTES);
    const ReportOutput to_lower = text_output(lower, DISPLAY_UTF8, CHARSET_LOWER_UPPER);
    const ReportOutput to_upper = text_output(upper, DISPLAY_UTF8);
    const std::uint8_t letter[] = {0x41};
    for (const ReportOutput *out : {&to_pipe, &to_lower, &to_upper, &to_pipe, &to_lower, &to_upper}) {
        write_stored_text(*out, "\x07", 1);
        write_petscii_text(*out, letter, 1, false);
    }
    EXPECT_EQ(piped, "\x07" "A\x07" "A");
    EXPECT_EQ(lower, "\xE2\x90\x87" "a\xE2\x90\x87" "a");
    EXPECT_EQ(upper, "\xE2\x90\x87" "A\xE2\x90\x87" "A");
}

// A formatted text of any length comes whole, also past the piece that
// the formatting takes on the stack.
TEST(ReportOutput, FormattedTextOfAnyLengthComesWhole)
{
    for (const std::size_t length : {0u, 254u, 255u, 256u, 257u, 1000u}) {
        std::string text;
        write_format(text_output(text, DISPLAY_BYTES), "%s|%d", std::string(length, 'x').c_str(), 42);
        EXPECT_EQ(text, std::string(length, 'x') + "|42") << length;
    }
}

static int flushes;
static void ignore(void *, const char *, std::size_t) {}
static void count_flush(void *) { ++flushes; }

// flush_step flushes only an output that asks for each step; flush_output
// always; an output that holds nothing back has nothing to flush.
TEST(ReportOutput, AStepIsFlushedWhenTheOutputAsksForIt)
{
    flushes = 0;
    flush_step(ReportOutput{ignore, count_flush, nullptr, DISPLAY_BYTES, CHARSET_UPPER_GRAPHICS, false, false});
    EXPECT_EQ(flushes, 0);
    flush_step(ReportOutput{ignore, count_flush, nullptr, DISPLAY_BYTES, CHARSET_UPPER_GRAPHICS, true, false});
    EXPECT_EQ(flushes, 1);
    flush_output(ReportOutput{ignore, count_flush, nullptr, DISPLAY_BYTES, CHARSET_UPPER_GRAPHICS, false, false});
    EXPECT_EQ(flushes, 2);
    std::string text;
    ReportOutput memory = text_output(text, DISPLAY_BYTES);
    memory.flush_each_step = true;
    flush_step(memory);
    flush_output(memory);
    EXPECT_EQ(text, "");
}

// A line's numbers and padding are printf's, at the edges of their ranges:
// the report's lines built in a buffer stay the bytes that printf wrote.
TEST(ReportOutput, ALinesNumbersArePrintfs)
{
    const std::uint64_t values[] = {0, 1, 9, 10, 0xF, 0x10, 0xFFF, 0x1000, 0xFFFF, 0x10000, 4294967295u,
                                    18446744073709551615u};
    for (const std::uint64_t value : values) {
        std::string text;
        const ReportOutput out = text_output(text, DISPLAY_BYTES);
        ReportLine line(out);
        add_hex(line, value, 4);
        add_text(line, "|");
        add_hex(line, value, 0);
        add_text(line, "|");
        add_decimal(line, value);
        write_line(line);
        char expected[80];
        std::snprintf(expected, sizeof expected, "%04llx|%llx|%llu", static_cast<unsigned long long>(value),
                      static_cast<unsigned long long>(value), static_cast<unsigned long long>(value));
        EXPECT_EQ(text, expected) << value;
    }
    for (const char *word : {"", "PRG", "SEQ<", "DEL  ", "LONGER"}) {
        std::string text;
        const ReportOutput out = text_output(text, DISPLAY_BYTES);
        ReportLine line(out);
        add_padded(line, word, 5);
        write_line(line);
        char expected[16];
        std::snprintf(expected, sizeof expected, "%-5s", word);
        EXPECT_EQ(text, expected) << word;
    }
}

// A line longer than its buffer goes out in pieces, in order and whole:
// plain text, and PETSCII whose form takes three bytes a character, cut
// at every length around the buffer's size.
TEST(ReportOutput, ALineLongerThanItsBufferComesWholeAndInOrder)
{
    const std::size_t room = sizeof(ReportLine::text);
    for (std::size_t length = room / 3 - 2; length < room + 3; ++length) {
        std::string pieces, whole;
        const ReportOutput out = text_output(pieces, DISPLAY_UTF8);
        std::vector<std::uint8_t> field(length);
        for (std::size_t i = 0; i < length; ++i)
            field[i] = static_cast<std::uint8_t>(0x60 + i % 32); // graphics: three bytes each
        ReportLine line(out);
        add_text(line, std::string(length, 'x').c_str());
        add_petscii_text(line, field.data(), field.size(), false);
        add_text(line, "\n");
        write_line(line);
        whole = std::string(length, 'x');
        for (const std::uint8_t byte : field) {
            char shown[display_char_room];
            whole.append(shown, display_petscii_char(byte, DISPLAY_UTF8, CHARSET_UPPER_GRAPHICS, shown));
        }
        whole += "\n";
        EXPECT_EQ(pieces, whole) << length;
    }
}
