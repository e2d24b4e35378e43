// Files whose stored fields hold what a terminal would act on: escape
// sequences, C1 controls, Latin-1 text and shifted spaces inside names.
#pragma once

#include "fixtures.h"

// A PSID tune with Latin-1 texts, as tune texts usually are, and a shifted
// space inside its release text.
Bytes latin1_tune();

// A PSID tune whose texts set the window title, clear the screen, change
// colours, write the clipboard, send an 8-bit CSI and end in a bare ESC.
Bytes hostile_tune();

// A T64 tape whose name does the same, with entries holding shifted spaces
// and control bytes in their names.
Bytes hostile_tape();

// A PC64 container whose name is padded with shifted spaces, as converters
// write them.
Bytes padded_container();
