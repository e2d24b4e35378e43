// Runs a viewer in the test process on an output in memory and returns
// what it wrote, byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cbm/report_output.h"
#include "fixtures.h"

// The form and set of the output that report_of hands a viewer; a test
// that changes them puts them back (the suite expects the bytes and the
// C64's first set).
inline DisplayForm report_form = DISPLAY_BYTES;
inline CharacterSet report_set = CHARSET_UPPER_GRAPHICS;

// What call writes to the output in memory that it is handed.
template <typename Call>
std::string report_text(Call call, DisplayForm form = DISPLAY_BYTES, CharacterSet set = CHARSET_UPPER_GRAPHICS)
{
    std::string text;
    call(text_output(text, form, set));
    return text;
}

// The report a viewer gives for bytes held in an exact-size copy, in
// report_form and report_set.
template <typename Viewer>
std::string report_of(Viewer viewer, const Bytes &bytes)
{
    const ExactCopy copy(bytes);
    return report_text([&](const ReportOutput &out) { viewer(out, copy.image()); }, report_form, report_set);
}
