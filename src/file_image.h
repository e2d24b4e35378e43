// The loaded file as every viewer sees it: its bytes and their count.
// All multi-byte reads go through here, byte by byte and bounds-checked.
#pragma once

#include <cstdint>

struct FileImage {
    const std::uint8_t *bytes;
    std::int32_t size;
};

// Offsets are widened to 64 bits so that an offset near the 32-bit limit
// plus a field length can never wrap around into the buffer.
inline bool image_holds(const FileImage &image, std::int64_t offset, std::int64_t count)
{
    return offset >= 0 && count >= 0 && offset + count <= image.size;
}

// A byte past the end of the image reads as zero, the value the buffer
// would hold there had the file been longer and zero-filled.
inline unsigned image_byte(const FileImage &image, std::int64_t offset)
{
    return image_holds(image, offset, 1) ? image.bytes[offset] : 0u;
}

inline unsigned image_le16(const FileImage &image, std::int64_t offset)
{
    return image_byte(image, offset) | image_byte(image, offset + 1) << 8;
}

inline unsigned image_be16(const FileImage &image, std::int64_t offset)
{
    return image_byte(image, offset) << 8 | image_byte(image, offset + 1);
}
