// Opening by paths longer than PATH_MAX, which collections hold and which
// open(2) refuses with ENAMETOOLONG: from folder to folder with openat.
#include "catalog/catalog_path.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

int open_path(const std::string &path, int flags)
{
    if (path.size() < PATH_MAX)
        return open(path.c_str(), flags);
    int folder = AT_FDCWD;
    std::size_t at = 0;
    while (path.size() - at >= PATH_MAX) {
        // The longest run of whole names that fits; a name is at most
        // NAME_MAX bytes, so there is always one.
        const std::size_t cut = path.rfind('/', at + PATH_MAX - 1);
        if (cut == std::string::npos || cut <= at) {
            if (folder != AT_FDCWD)
                close(folder);
            errno = ENAMETOOLONG;
            return -1;
        }
        const int next = openat(folder, path.substr(at, cut - at).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int error = errno;
        if (folder != AT_FDCWD)
            close(folder);
        if (next < 0) {
            errno = error;
            return -1;
        }
        folder = next;
        at = cut + 1;
    }
    const int opened = openat(folder, path.c_str() + at, flags);
    const int error = errno;
    if (folder != AT_FDCWD)
        close(folder);
    errno = error;
    return opened;
}
