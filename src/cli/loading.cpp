// Loads the file in the fixed order open, seek, tell, seek, allocate, read,
// close, so that each failure is reported under the name of its step.
#include "cli/loading.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

std::FILE *input_file = nullptr;
std::uint8_t *image_buffer = nullptr;

void fatal_error(const char *step)
{
    if (step)
        std::perror(step);
    if (image_buffer) {
        std::free(image_buffer);
        image_buffer = nullptr;
    }
    if (input_file) {
        std::fclose(input_file);
        input_file = nullptr;
    }
    std::exit(1);
}

// A read that delivers nothing may leave errno untouched (an empty file is
// no error to the library); never let that reach the user as "Success".
static void explain_empty_read(bool read_failed)
{
    if (errno != 0)
        return;
#ifdef ENODATA
    errno = read_failed ? EIO : ENODATA;
#else
    errno = read_failed ? EIO : EINVAL;
#endif
}

// long is 32 bits on Windows: tell the position in 64 bits there, so that
// a file of 4 GiB or more is refused instead of wrapping to a small size.
static std::int64_t tell_position(std::FILE *file)
{
#ifdef _WIN32
    return _ftelli64(file);
#else
    return std::ftell(file);
#endif
}

FileImage load_file(const char *file_name)
{
    input_file = std::fopen(file_name, "rb");
    if (!input_file)
        fatal_error("fopen()");
    if (std::fseek(input_file, 0, SEEK_END) < 0)
        fatal_error("fseek()");
    errno = 0;
    const std::int64_t position = tell_position(input_file);
    // A tell that fails without saying why has met a size it cannot hold.
    if (position < 0 && errno == 0)
        errno = EOVERFLOW;
    if (position < 0)
        fatal_error("ftell()");
    // The image size is a signed 32-bit count; a larger file is refused
    // before anything is allocated rather than truncated.
    if (position > INT32_MAX) {
        errno = EOVERFLOW;
        fatal_error("ftell()");
    }
    const auto size = static_cast<std::int32_t>(position);
    if (std::fseek(input_file, 0, SEEK_SET) < 0)
        fatal_error("fseek()");
    image_buffer = static_cast<std::uint8_t *>(std::calloc(static_cast<std::size_t>(size), 1));
    if (!image_buffer && size > 0)
        fatal_error("calloc()");
    errno = 0;
    const std::size_t delivered = image_buffer
        ? std::fread(image_buffer, 1, static_cast<std::size_t>(size), input_file)
        : 0;
    if (delivered == 0) {
        explain_empty_read(std::ferror(input_file) != 0);
        fatal_error("fread()");
    }
    std::fclose(input_file);
    input_file = nullptr;
    return FileImage{image_buffer, size};
}

void release_image()
{
    std::free(image_buffer);
    image_buffer = nullptr;
}
