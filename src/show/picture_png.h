// The one writer of PNG files, on libpng, which petpeek-show alone links:
// it sets make_picture_png (show/show_picture.h) to this as it starts.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/c64_picture.h"

// The picture as PNG bytes at its 320 by 200 pixels, four bits a pixel,
// palette-indexed by the C64's colour numbers with Pepto's colours;
// false where libpng fails.
bool picture_png(const C64Picture &picture, std::vector<std::uint8_t> &png);
