// petpeek for the web page: petpeek's own run, with the stored fields of a
// report as bytes or in the UTF-8 display form, as the page asks for them.
// Archives are web/archive_engine.cpp's, a module of its own, so that the
// instance that each run makes holds no libarchive.
#include <cstdint>
#include <cstring>

#include <emscripten/emscripten.h>

#include "cbm/display_form.h"
#include "cli/detect_file_kind.h"
#include "cli/run.h"
#include "rules/archive_rules.h"

// The page runs a file once for the exact bytes that Copy and Save hand
// on, and, when its kind stores fields as raw bytes, once more in the
// form that a terminal shows in a UTF-8 locale, which is what it displays.
static DisplayForm page_form = DISPLAY_BYTES;

extern "C" EMSCRIPTEN_KEEPALIVE void petpeek_page_show_display_form()
{
    page_form = DISPLAY_UTF8;
}

// The C64's other character set, lower and upper case, which the page
// offers for disks written for it.
static CharacterSet page_set = CHARSET_UPPER_GRAPHICS;

extern "C" EMSCRIPTEN_KEEPALIVE void petpeek_page_lower_upper_set()
{
    page_set = CHARSET_LOWER_UPPER;
}

// The kind that automatic mode gives the file, for the page's file list
// and for knowing whether its report can hold stored fields at all.
extern "C" EMSCRIPTEN_KEEPALIVE int petpeek_page_file_kind(const char *file_name, const std::uint8_t *bytes,
                                                           std::int32_t size)
{
    return detect_file_kind(file_name, FileImage{bytes, size});
}

// The same form for the names that the page shows, one character a byte.
extern "C" EMSCRIPTEN_KEEPALIVE std::uint32_t petpeek_page_display_code_point(std::uint8_t byte)
{
    return display_code_point(byte);
}

// How the page opens a file of this name: as an archive, a gzipped C64
// file or as it is (NameClaim), by the one table.
extern "C" EMSCRIPTEN_KEEPALIVE int petpeek_page_name_claim(const char *name)
{
    return name_claim(name, std::strlen(name));
}

int main(int argc, char **argv)
{
    set_stored_text_form(page_form);
    set_petscii_character_set(page_set);
    return run_petpeek(argc, argv, VIEW_C64);
}
