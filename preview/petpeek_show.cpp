// petpeek-show: petpeek's report with its stored fields always in the
// display form of the user's locale, for previews whose output a person reads.
#include <cstdio>
#include <cstring>
#include <string>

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
        std::size_t start = 0;
        for (std::size_t i = 0; i <= count; ++i) {
            if (i < count && buffer[i] != '\n')
                continue;
            const std::string shown = display_form(buffer + start, i - start, form);
            std::fwrite(shown.data(), 1, shown.size(), stdout);
            if (i < count)
                std::putchar('\n');
            start = i + 1;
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
    return run_petpeek(argc, argv);
}
