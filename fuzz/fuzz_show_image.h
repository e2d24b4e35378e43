// How the disk and archive targets show the disk and tape images they
// make or find: reported as petpeek-show reports them, within a bound of
// image bytes a run, and past it listed as the page lists them, which
// still does the reader's whole work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "contents/image_contents.h"
#include "show/page_listing.h"
#include "show/show_image.h"

// An image's files may hold twice its size (files_byte_budget): a tape of
// 2 MB whose files are code disassembles for seconds under the sanitizers,
// a tenth of that in a real run. A run reports images of this many bytes
// in all, a 40-track D64's, so that no run passes the fuzzer's second for
// the size of what it shows rather than for a fault.
inline constexpr std::size_t fuzz_reported_image_bytes = 192 << 10;

// The image reported while reported, the bytes of images reported so far
// in this run, leaves room for it; else listed.
inline void fuzz_show_image(const ReportOutput &out, const char *name, const std::uint8_t *bytes, std::size_t size, std::size_t &reported)
{
    if (size <= fuzz_reported_image_bytes - reported) {
        ImageContents contents;
        if (open_contents(name, FileImage{bytes, static_cast<std::int32_t>(size)}, contents)) {
            show_image_report(out, contents);
            reported += size;
        }
        return;
    }
    std::vector<ListedFile> files;
    list_image_files(name, bytes, size, files);
}
