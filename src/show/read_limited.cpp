// Reading an open file up to a limit, growing the room as the bytes come;
// a read that a signal cuts short is made again.
#include "show/read_limited.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

bool read_limited(int descriptor, std::int64_t size_hint, std::int64_t limit, std::vector<std::uint8_t> &bytes)
{
    std::size_t filled = 0;
    bytes.resize(static_cast<std::size_t>(std::min(std::max<std::int64_t>(size_hint, 0), limit) + 1));
    while (static_cast<std::int64_t>(filled) <= limit) {
        if (filled == bytes.size())
            bytes.resize(std::min<std::size_t>(bytes.size() * 2, static_cast<std::size_t>(limit) + 1));
        const ssize_t got = read(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return true;
}
