// petpeek-show: petpeek's report with its stored fields always in the
// display form of the user's locale, for previews whose output a person reads.
#include <cstdio>
#include <cstring>

#include "cbm/display_form.h"
#include "cli/run.h"
#include "cli/terminal.h"

// Outside text for the same screens, such as the names inside an archive:
// each line end stays one, every other byte takes its display form.
static int show_text(DisplayForm form)
{
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        for (std::size_t i = 0; i < count; ++i) {
            char shown[display_char_room];
            const std::uint8_t byte = static_cast<std::uint8_t>(buffer[i]);
            if (byte == '\n')
                std::putchar('\n');
            else
                std::fwrite(shown, 1, display_char(byte, form, shown), stdout);
        }
    }
    return std::ferror(stdin) ? 1 : 0;
}

int main(int argc, char **argv)
{
    const DisplayForm form = locale_display_form();
    if (argc == 2 && std::strcmp(argv[1], "--text") == 0)
        return show_text(form);
    set_stored_text_form(form);
    if (argc == 3 && std::strcmp(argv[1], "--preview") == 0)
        return run_petpeek_preview(argv[2]);
    return run_petpeek(argc, argv);
}
