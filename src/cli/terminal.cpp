// Tells a terminal from a pipe or a file, and reads the locale's codeset
// from the environment without setting a locale: the reports keep the
// character classes of the "C" locale.
#include "cli/terminal.h"

#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#elif !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

static char ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "C.UTF-8", "de_DE.utf8", "en_US.UTF-8@euro": the codeset stands between
// the dot and an optional "@modifier".
static bool names_utf8_codeset(const char *locale_name)
{
    const char *dot = std::strchr(locale_name, '.');
    if (!dot)
        return false;
    // Compared without case and dashes: "utf8" whole, and nothing more.
    const char *wanted = "utf8";
    for (const char *c = dot + 1; *c && *c != '@'; ++c) {
        if (*c == '-')
            continue;
        if (*wanted == '\0' || ascii_lower(*c) != *wanted)
            return false;
        ++wanted;
    }
    return *wanted == '\0';
}

DisplayForm locale_display_form()
{
    // The first of these that is set and not empty decides, as it does for
    // the C library's own LC_CTYPE.
    static const char *const variables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char *variable : variables) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return names_utf8_codeset(value) ? DISPLAY_UTF8 : DISPLAY_ASCII;
    }
    return DISPLAY_ASCII;
}

DisplayForm output_display_form()
{
#if defined(_WIN32)
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) ? DISPLAY_CONSOLE : DISPLAY_BYTES;
#elif defined(__EMSCRIPTEN__)
    // The web page keeps the bytes and draws the display form itself.
    return DISPLAY_BYTES;
#else
    return isatty(STDOUT_FILENO) ? locale_display_form() : DISPLAY_BYTES;
#endif
}
