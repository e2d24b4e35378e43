// The output that reports are written to: each carries its own form and
// set, so that two at once never meet, and a step is flushed when asked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
