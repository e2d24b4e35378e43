// Hostile G64s, NIBs, TAPs, CRTs and Lynx archives, the shapes that
// web/test/hostile_images.py makes for the benchmarks, for the tests and the fuzz regressions.
#pragma once

#include <cstddef>

#include "fixtures.h"

// G64s of 84 entries: all at one track of 65,535 bytes of sync; at 84
// tracks of 65,535 bytes of sectors that all say sector 0 (their data
// blocks zero); each a byte past the one before, inside that sync track;
// all but the last at a track of 100 bytes of sync, the last 50 bytes
// into it, where the sync says 65,535 bytes more than the file holds.
Bytes g64_of_one_sync_track();
Bytes g64_of_sector_zero_tracks();
Bytes g64_of_overlapping_tracks();
Bytes g64_of_track_past_the_file();

// A NIB of 84 tracks whose entries and bytes are random (seeded, the same
// each time).
Bytes nib_of_random_bytes();

// TAPs of version 1 with pulses bytes of data: all short pulses (0x30);
// random values; and count blocks of one byte each, as the ROM saves a
// block but with the shortest pilot the loader takes (40 pulses).
Bytes tap_of_short_pulses(std::size_t pulses);
Bytes tap_of_random_pulses(std::size_t pulses);
Bytes tap_of_tiny_blocks(unsigned count);

// CRTs: count CHIP packets of one byte each in bank 65535 at $8000; one
// chip of 65,535 bytes loaded at $FFFF.
Bytes crt_of_tiny_chips(unsigned count);
Bytes crt_of_chip_at_ffff();

// Lynx archives: a directory of count files of no blocks each (their
// last block's count 2), and no data; a directory of count files of
// 65,535 blocks each (count 255), then data_blocks blocks of data.
Bytes lynx_of_empty_files(unsigned count);
Bytes lynx_of_files_claiming_all(unsigned count, unsigned data_blocks);
