// The files of a disk or a tape as the web page lists them and saves them:
// the name shown, the name its bytes are saved under, and those bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A file of a disk or tape as the web page lists it, in the order of
// --entry's numbers: its name in the UTF-8 display form (PART/NAME in a
// D81 partition), the name that its bytes are saved under (the name in
// letters, digits, "-", "_" and ".", and .prg, .seq, .usr or .rel by its
// type), and whether it has data to open.
struct ListedFile {
    std::string shown;
    std::string save_name;
    bool has_data;
};

// The files of an image that image_contents read, as the page lists them.
struct ImageContents;
std::vector<ListedFile> listed_files(const ImageContents &contents);

// The files of a disk or tape image in memory; false when the bytes are
// neither.
bool list_image_files(const char *name, const std::uint8_t *bytes, std::size_t size,
                      std::vector<ListedFile> &files);

// The bytes that --bytes --entry writes for the file at index (from 0):
// its chain's bytes, or those before a fault; none for a file without
// data. False when the image is none or has no such file.
bool image_file_bytes(const char *name, const std::uint8_t *bytes, std::size_t size, std::size_t index,
                      std::vector<std::uint8_t> &out);
