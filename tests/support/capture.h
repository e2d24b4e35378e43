// Runs a viewer in the test process and returns what it wrote to
// standard output, byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

template <typename Call>
std::string capture_stdout(Call call)
{
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    call();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
