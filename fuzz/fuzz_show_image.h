// How the disk and archive targets show a disk or tape image: as
// petpeek-show shows it, or, for a long tape, listed as the page lists it,
// so that a run costs no more than a real image would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cli/detect_file_kind.h"
#include "show/show_disk.h"

// A tape's files may hold twice its size (files_byte_budget): a tape of
// 2 MB whose files are code disassembles for seconds under the sanitizers,
// in a tenth of that in a real run. Past this size a tape is only listed,
// which still does the reader's whole work; only the reports are left out.
inline constexpr std::size_t fuzz_shown_tape_bytes = 128 << 10;

inline void fuzz_show_image(const char *name, const std::uint8_t *bytes, std::size_t size)
{
    const FileImage image{bytes, static_cast<std::int32_t>(size)};
    if (size > fuzz_shown_tape_bytes && detect_file_kind(name, image) == KIND_T64) {
        std::vector<ListedFile> files;
        list_image_files(name, bytes, size, files);
        return;
    }
    int status = 0;
    show_disk_image(name, bytes, size, status);
}
