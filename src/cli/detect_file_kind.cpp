// File kind detection: a decision list in which the first matching rule
// wins and anything unrecognised is machine code.
#include "cli/detect_file_kind.h"

#include <cctype>
#include <cstring>

#include "formats/pc64.h"
#include "formats/psid.h"
#include "formats/t64.h"

static bool is_d64_size(std::int32_t size)
{
    for (const std::int32_t d64_size : d64_sizes) {
        if (size == d64_size)
            return true;
    }
    return false;
}

void file_name_tail(const char *file_name, char (&tail)[4])
{
    std::size_t length = std::strlen(file_name);
    tail[0] = tail[1] = tail[2] = tail[3] = '\0';
    if (length < 3)
        return;
    if (length > name_window)
        length = name_window;
    for (int i = 0; i < 3; ++i)
        tail[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(file_name[length - 3 + i])));
}

FileKind detect_file_kind(const char *file_name, const FileImage &image)
{
    if (std::strlen(file_name) < 3 || image.size < minimum_detected_size)
        return KIND_MACHINE_CODE;
    char tail[4];
    file_name_tail(file_name, tail);

    if (std::strcmp(tail, "d64") == 0 && is_d64_size(image.size))
        return KIND_D64;
    if (std::strcmp(tail, "t64") == 0 && has_t64_signature(image))
        return KIND_T64;
    // RSID tunes, which need a real C64 around them, keep the PSID header
    // layout under another signature, so the same summary shows them.
    if (std::strcmp(tail, "sid") == 0 && has_psid_signature(image))
        return KIND_PSID;
    if (image.bytes[0] == 0x01 && image.bytes[1] == 0x08)
        return KIND_BASIC;
    const bool pc64_tail = tail[0] == 'p' || tail[0] == 's' || tail[0] == 'u' || tail[0] == 'r';
    if (has_pc64_signature(image) && pc64_tail)
        return KIND_PC64;
    return KIND_MACHINE_CODE;
}
