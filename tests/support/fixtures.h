// Builders for test files of every kind petpeek reads, made from compact
// descriptions so that no large binary has to be kept in the repository.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "file_image.h"

using Bytes = std::vector<std::uint8_t>;

// "01 08 0C" -> {0x01, 0x08, 0x0C}; blanks and newlines separate bytes.
Bytes hex(const std::string &text);

// Text bytes as they stand, without a terminator.
Bytes text_bytes(const std::string &text);

// A heap copy of exactly the bytes and no more, so that a sanitizer build
// catches a viewer reading even one byte past the end of the image.
struct ExactCopy {
    explicit ExactCopy(const Bytes &bytes);
    FileImage image() const { return FileImage{data.get(), size}; }
    std::unique_ptr<std::uint8_t[]> data;
    std::int32_t size;
};

// The drives whose disk images the builder lays out.
enum class Drive { D64_35, D64_40, D64_42, D71, D81, D80, D82 };

// A Commodore disk image: a 1541's of 35, 40 or 42 tracks, or a 1571's,
// 1581's, 8050's or 8250's, optionally with one error byte per block
// appended. Tracks and sectors are placed by the real drive's layout.
struct D64Builder {
    explicit D64Builder(int tracks = 35, bool error_bytes = false);
    explicit D64Builder(Drive drive, bool error_bytes = false);

    // Header block (18/0 on a 1541 or 1571, 40/0 on a 1581, 39/0 on an
    // 8050 or 8250): disk name, then ID and DOS type from 17 bytes on.
    D64Builder &header(const std::string &name, const std::string &id, const std::string &dos_type);
    // The same in the header block of a 1581 partition at its first track.
    D64Builder &header_at(int track, const std::string &name, const std::string &id, const std::string &dos_type);
    // Bytes 0 and 1 of a directory block: the next block of the chain.
    D64Builder &link(int track, int sector, int next_track, int next_sector);
    // The BAM's count of free sectors on a track: header block byte
    // 4 * track for tracks 1 to 35; for 36 to 40 where both 40-track DOS
    // extensions keep it (SpeedDOS from 0xC0, DolphinDOS from 0xAC).
    D64Builder &bam_free(int track, unsigned free_sectors);
    // The BAM of tracks 1 to 35 as a 1541 writes it when used_blocks
    // blocks of files are taken from track 1 on: track 18's header and
    // first directory block used, every other sector free.
    D64Builder &bam_used(unsigned used_blocks);
    // Entry slot (0..7) of a directory block; name filled up with 0xA0.
    D64Builder &entry(int track, int sector, int slot, std::uint8_t type, const Bytes &name, unsigned blocks);
    D64Builder &entry(int track, int sector, int slot, std::uint8_t type, const std::string &name, unsigned blocks);
    // The first sector of an entry's chain, and a REL file's record length.
    D64Builder &start(int track, int sector, int slot, int file_track, int file_sector, int record_length = 0);
    // Data written over the sectors given, 254 bytes a sector, each linked
    // to the next and the last ending the chain with its last byte used.
    D64Builder &chain(const std::vector<std::pair<int, int>> &sectors, const Bytes &data);
    // Bytes put at an offset of a block.
    D64Builder &put(int track, int sector, std::size_t offset, const Bytes &data);
    // The GEOS fields of an entry slot: its info block's track and sector,
    // its structure (0 sequential, 1 VLIR) and its GEOS file type.
    D64Builder &geos(int track, int sector, int slot, int info_track, int info_sector, int structure,
                     int geos_type);
    // The error byte of a block (needs an image with error bytes).
    D64Builder &error_byte(int track, int sector, std::uint8_t value);

    Bytes bytes;
    std::vector<int> sectors; // on each track, from track 1 at index 1
    std::size_t block_start(int track, int sector) const;
    int header_track = 18;
    std::size_t name_offset = 0x90;
    std::size_t track_bytes = 0; // the image without its error bytes
};

// What a GEOS file's info block says: its icon as 21 lines of 24 pixels,
// "#" for a set one and "." for a clear one, its types and its texts.
struct GeosInfo {
    std::vector<std::string> icon;
    std::uint8_t dos_type;
    std::uint8_t geos_type;
    std::uint8_t structure;
    std::string class_name;
    std::string author;
    std::string parent;
    std::string description;
};

// The info block as a sector of 256 bytes, as GEOS writes it: no next
// sector, 255 bytes used, the icon's size (3 bytes by 21 lines) and bitmap
// in sprite form, then the fields at their offsets.
Bytes geos_info_block(const GeosInfo &info);

// A T64 tape image with its 64-byte header and room for the given entries.
struct T64Builder {
    T64Builder(const Bytes &tape_name, unsigned used_entries, unsigned slots);
    T64Builder &entry(unsigned slot, std::uint8_t entry_type, std::uint8_t file_type, unsigned start,
                      unsigned end, const Bytes &name);
    // The offset in the tape of a slot's data, 32 bits.
    T64Builder &data_offset(unsigned slot, std::uint32_t offset);
    Bytes bytes;
};

// A CRT cartridge: the 64-byte header (signature, header length, version
// 1.0, hardware type, EXROM, GAME, name) and CHIP packets after it; the
// words big-endian, as the format lays them out.
struct CrtBuilder {
    CrtBuilder(const std::string &name, unsigned hardware_type, unsigned exrom, unsigned game,
               const std::string &signature = "C64 CARTRIDGE   ");
    // A packet of 16 bytes and its data; packet_length 0 for the right one.
    CrtBuilder &chip(unsigned type, unsigned bank, unsigned load, const Bytes &data, std::uint32_t packet_length = 0);
    // A packet whose size field says size whatever data follows.
    CrtBuilder &chip_sized(unsigned type, unsigned bank, unsigned load, unsigned size, const Bytes &data);
    CrtBuilder &header_length(std::uint32_t length);
    Bytes bytes;
};

// A ROM bank of size bytes filled with fill, with bytes put at offsets.
Bytes rom_bank(std::size_t size, std::uint8_t fill, const std::vector<std::pair<std::size_t, Bytes>> &puts);

// A PSID header of 124 bytes (version 2).
Bytes psid_header(const std::string &name, const std::string &author, const std::string &released,
                  unsigned songs, unsigned start_song, unsigned init, unsigned play);

// Fills text up to width with the byte fill.
Bytes padded(const std::string &text, std::size_t width, std::uint8_t fill);

// The tape of 65,535 entries that share one data offset inside the
// directory, each entry's end address saying the rest of the tape: some
// 137 GB for a reader that gives each its own copy.
Bytes shared_offset_tape();

// GCR as a 1541 writes it, laid out from the drive's documents on its own:
// each 4 bits as 5, four bytes as five.
Bytes gcr_encode(const Bytes &data);

// A track as a 1541 formats it: for each sector a sync of five $FF bytes,
// the header block ($08, checksum, sector, track, ID2, ID1, $0F, $0F) in
// GCR, a gap of nine $55, a sync, the data block ($07, 256 bytes, their
// XOR, $00, $00) in GCR, and a gap of eight $55. gcr_sector_span bytes a
// sector; sector s's header block starts gcr_sector_span * s + 5 bytes in,
// its data block gcr_header_span bytes later.
inline constexpr std::size_t gcr_sector_span = 5 + 10 + 9 + 5 + 325 + 8;
inline constexpr std::size_t gcr_header_span = 10 + 9 + 5;
Bytes gcr_track(unsigned track, unsigned sectors, const std::uint8_t *blocks, const std::string &id);

// Every track of a disk image (a D64's track data, or a D71's) as
// gcr_track lays it out, from track 1 at index 0; ID from 18/0's $A2.
std::vector<Bytes> gcr_tracks(const Bytes &disk, Drive drive);

// Sets count bytes from at to value, low byte first.
void put_le(Bytes &bytes, std::size_t at, std::uint32_t value, int count);

// A G64 (or a G71) of those tracks at the full tracks' entries, each at
// its 1541 speed zone, longest bytes of room a track: "GCR-1541", version
// 0, 84 entries (168), the longest as 16 bits, 32-bit offsets, 32-bit
// speeds, then at each offset the 16-bit length and the bytes.
Bytes g64_image(const std::vector<Bytes> &tracks, bool g71 = false, unsigned longest = 7928);

// A NIB of those tracks: "MNIB-1541-RAW", version 3, then track * 2 and
// the zone for each, and from $100 each track read for $2000 bytes from
// skip bytes into it, round and round, as a drive's head passes over it.
Bytes nib_image(const std::vector<Bytes> &tracks, std::size_t skip = 1000);

// One file of a Lynx archive: its C64 name, its type letter (P, S, U, R,
// D), its bytes and, for an R, its record length.
struct LynxFile {
    std::string name;
    char type;
    Bytes data;
    unsigned record_length = 0;
};

// A Lynx archive laid out as the format's document and cbmconvert -L give
// it: the BASIC stub that says to dissolve it, a carriage return, the
// directory (the blocks it takes and the signature on one line, Lynx XV's
// as the document shows it, which cbmconvert -l also reads; the file
// count, then each file's name filled to 16 bytes with shifted spaces,
// blocks, type, record length for REL and the last block's bytes plus
// one, each field ended by a carriage return), zero bytes up to its
// blocks' end, then each file in whole 254-byte blocks but the last, a
// REL file after its side sectors (one for each 120 data blocks).
Bytes lynx_archive(const std::vector<LynxFile> &files);

// The stub alone, loading at $0801 and ended by its zero link.
Bytes lynx_stub();

// The directory's text of lynx_archive for the files, with blocks as the
// count of its blocks.
std::string lynx_directory(const std::vector<LynxFile> &files, unsigned blocks);

// A Lynx archive of a directory's text as given: the stub, a carriage
// return, the text, zero bytes to the end of blocks blocks, then data.
Bytes lynx_of_parts(const std::string &directory, unsigned blocks, const Bytes &data);

// A D64 named LYNX DISK whose one entry, the PRG ARCHIVE, holds the bytes
// given in sectors 0, 1, ... of track 1: an archive saved as a PRG.
Bytes d64_holding_archive(const Bytes &archive);

// What a C64 picture stores, field by field: 8,000 bytes of bitmap (each
// 8 by 8 cell's eight lines one after another), 1,000 bytes of each
// screen (one, or eight for FLI) and of colour RAM, and two colours.
struct PictureParts {
    Bytes bitmap;
    std::vector<Bytes> screens;
    Bytes colour_ram;
    std::uint8_t background;
    std::uint8_t border;
};

// Parts from a compact rule: bitmap byte of cell c's line l is
// (c * 37 + l * 71 + seed) mod 256, so that every bit pair occurs in
// every column; screen s of cell c holds high nybble (c + s) mod 16 and
// low nybble (c / 40 + 3 * s + 5) mod 16; colour RAM (c * 3 + 1) mod 16
// with a stray high nybble 0xA0 that the VIC-II ignores.
PictureParts patterned_picture(unsigned screens, std::uint8_t seed = 0);

// The colour of pixel x, y (of 320 by 200) as the VIC-II's manual gives
// the modes, worked out from the parts: hires, bit 1 the screen's high
// nybble and bit 0 its low; multicolour, pixel pairs from bits 7-6 down,
// 00 the background, 01 the screen's high nybble, 10 its low, 11 colour
// RAM; with eight screens (FLI) row y takes screen y mod 8.
unsigned picture_colour(const PictureParts &parts, bool multicolour, unsigned background, unsigned x, unsigned y);

// The picture files, laid out from the format documents (codebase64's
// list of C64 graphics file formats and the lists cited in
// src/formats/c64_picture.h), each with its two-byte load address:
// Koala Painter: bitmap, screen, colour RAM, background (10,003 bytes;
// padding bytes after it, another load address for the moved variants).
Bytes koala_file(const PictureParts &parts, unsigned load_address = 0x6000, std::size_t padding = 0);
// Art Studio: bitmap, screen, border, six more bytes (9,009).
Bytes art_studio_file(const PictureParts &parts);
// Advanced Art Studio: bitmap, screen, border, background, 14 unused
// bytes, colour RAM (10,018).
Bytes advanced_art_studio_file(const PictureParts &parts);
// Doodle: screen at $5C00, bitmap at $6000, to $7FFF (9,218).
Bytes doodle_file(const PictureParts &parts);
// Run-length packing: a run of four or more, or any escape byte, as
// the escape and a run; every other byte as it is. Doodle's .jj writes
// escape 0xFE, value, count, and ends with the stream; Amica Paint
// escape 0xC2, count, value, and ends with 0xC2 0x00.
Bytes pack_runs(const Bytes &bytes, std::uint8_t escape, bool count_first);
// The .jj form of a Doodle: load address $5C00, then its 9,216 bytes packed.
Bytes doodle_packed_file(const PictureParts &parts);
// Amica Paint: load address $4000, then bitmap, screen, colour RAM,
// background and a 256-byte colour rotation table (10,257 bytes) packed,
// and the end mark.
Bytes amica_file(const PictureParts &parts);
// FLI Designer: colour RAM at $3C00 (1,024 bytes of room), eight screens
// of 1,024 from $4000, the bitmap at $6000, to $7FFE (17,409).
Bytes fli_file(const PictureParts &parts);
