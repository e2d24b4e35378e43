// The digests that the catalogue keeps of every C64 file's bytes: SHA-1
// and CRC32, as collection checklists give them, in lower-case hex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// 40 hex digits.
std::string sha1_hex(const std::uint8_t *bytes, std::size_t size);

// 8 hex digits: the CRC-32 of zip, gzip and PNG (polynomial 0xEDB88320).
std::string crc32_hex(const std::uint8_t *bytes, std::size_t size);

// Bytes as lower-case hex, two digits a byte.
std::string hex_of(const std::uint8_t *bytes, std::size_t size);
// The bytes that hex digits give, as the catalogue keeps a SHA-1 (20
// bytes, not 40 digits); a text that is not hex digits as it is.
std::string bytes_of_hex(const std::string &hex);
