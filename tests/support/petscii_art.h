// A disk whose names draw a picture in PETSCII graphics, and a BASIC
// program whose strings hold graphics and control codes, as C64 software has them.
#pragma once

#include "fixtures.h"

// Directory art: a frame of line graphics around suits, £ ↑ ← and π,
// tees, crossings and blocks, with "I♥ C64" as the disk name.
Bytes art_disk();
extern const char art_disk_text[];   // through a pipe
extern const char art_disk_screen[]; // on a screen in UTF-8

// {CLR}{RED} and a shifted letter in a string, π, GO TO, reverse video,
// £ ↑ ← and a function key.
Bytes art_program();
extern const char art_program_text[];
extern const char art_program_screen[];
