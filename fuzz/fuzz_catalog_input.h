// How a fuzzer input becomes one file for the catalogue's reading of it:
// a selector byte for its name (and so its kind), then the file.
#pragma once

#include <cstddef>

// Selectors 0 to 6 are the drives' disks, in DiskFormat's order, each a
// blank disk of its size that the rest patches, four bytes a patch (block
// low and high, offset, value), so that short inputs reach directories,
// partitions and chains anywhere on it; the others take the rest as the
// file's bytes under their name. make_corpus writes its seeds by these.
inline const char *const fuzz_catalog_names[] = {
    "x.d64", "x.d64", "x.d64", "x.d71", "x.d81", "x.d80", "x.d82", // patched disks
    "x.t64", "x.sid", "x.p00", "x.prg", "x",                       // the bytes as they are
};
inline const unsigned fuzz_catalog_name_count = sizeof fuzz_catalog_names / sizeof fuzz_catalog_names[0];
inline const unsigned fuzz_catalog_disks = 7;
inline const std::size_t fuzz_catalog_patch = 4;
