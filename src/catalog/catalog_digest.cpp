// The catalogue's digests of a file's bytes: SHA-1 from nettle, CRC32
// from zlib, both as lower-case hex.
#include "catalog/catalog_digest.h"

// Nettle because it is a small library of plain functions on a context
// the caller owns: no global start-up call (libgcrypt needs
// gcry_check_version before any thread hashes) and none of OpenSSL's
// provider machinery, which a hash of a few kilobytes would pay for on
// every call. zlib is there already beneath libarchive, and its crc32 is
// the one that zip and gzip store.
#include <nettle/sha1.h>
#include <zlib.h>

std::string hex_of(const std::uint8_t *bytes, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

std::string sha1_hex(const std::uint8_t *bytes, std::size_t size)
{
    sha1_ctx context;
    sha1_init(&context);
    sha1_update(&context, size, bytes);
    std::uint8_t digest[SHA1_DIGEST_SIZE];
    sha1_digest(&context, sizeof digest, digest);
    return hex_of(digest, sizeof digest);
}

std::string crc32_hex(const std::uint8_t *bytes, std::size_t size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes its lengths as uInt: long inputs go in pieces.
    while (size > 0) {
        const uInt piece = size > 0x40000000u ? 0x40000000u : static_cast<uInt>(size);
        crc = crc32(crc, bytes, piece);
        bytes += piece;
        size -= piece;
    }
    const std::uint8_t big_endian[4] = {
        static_cast<std::uint8_t>(crc >> 24 & 0xFF), static_cast<std::uint8_t>(crc >> 16 & 0xFF),
        static_cast<std::uint8_t>(crc >> 8 & 0xFF), static_cast<std::uint8_t>(crc & 0xFF)};
    return hex_of(big_endian, sizeof big_endian);
}

std::string bytes_of_hex(const std::string &hex)
{
    const auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    std::string bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
        const int high = digit(hex[at]), low = digit(hex[at + 1]);
        if (high < 0 || low < 0)
            return hex;
        bytes += static_cast<char>(high << 4 | low);
    }
    return hex.size() % 2 == 0 ? bytes : hex;
}
