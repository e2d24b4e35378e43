// Runs a viewer in the test process and returns what it wrote to
// standard output, byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixtures.h"

template <typename Call>
std::string capture_stdout(Call call)
{
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    call();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// The report a viewer gives for bytes held in an exact-size copy.
template <typename Viewer>
std::string report_of(Viewer viewer, const Bytes &bytes)
{
    const ExactCopy copy(bytes);
    return capture_stdout([&] { viewer(copy.image()); });
}
