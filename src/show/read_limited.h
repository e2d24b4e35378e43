// Reading an open file, or standard input, up to a limit: what petpeek-show
// and the catalogue read a C64 file's bytes with, before the limits refuse it.
#pragma once

#include <cstdint>
#include <vector>

// Up to limit + 1 bytes of an open file into bytes, which it replaces, so
// that more than the limit shows as one byte too many. size_hint (what
// fstat gave, or 0) sizes the first read, so that a file's bytes are read
// straight into their place; one byte more sees a file that grew. False,
// with errno set, when a read fails.
bool read_limited(int descriptor, std::int64_t size_hint, std::int64_t limit, std::vector<std::uint8_t> &bytes);
