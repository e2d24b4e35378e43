// Opening a file or folder by a path of any length, for the update's walk
// and its readers: paths longer than PATH_MAX are opened part by part.
#pragma once

#include <string>

// open(2) of path with flags (no O_CREAT), however long the path: the
// kernel takes at most PATH_MAX bytes a call, so a longer one is opened
// as whole names that fit, each part relative to the folder before it.
// The descriptor, or -1 with errno.
int open_path(const std::string &path, int flags);
