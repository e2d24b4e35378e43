// Writes a picture of each format, built by the fixtures from the format
// documents, into a folder: for the terminal's and the page's tests.
#include <cstdio>
#include <string>

#include "fixtures.h"

static bool write_file(const std::string &path, const Bytes &bytes)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: write_pictures folder\n", stderr);
        return 1;
    }
    const std::string folder = argv[1];
    // The parts of each as patterned_picture makes them from the seed
    // given (its background 6 and border 14); FLI's with eight screens.
    const struct {
        const char *name;
        Bytes bytes;
    } files[] = {
        {"koala.koa", koala_file(patterned_picture(1, 1))},
        {"art-studio.art", art_studio_file(patterned_picture(1, 2))},
        {"advanced.ocp", advanced_art_studio_file(patterned_picture(1, 3))},
        {"doodle.dd", doodle_file(patterned_picture(1, 4))},
        {"packed.jj", doodle_packed_file(patterned_picture(1, 5))},
        {"amica.ami", amica_file(patterned_picture(1, 6))},
        {"designer.fli", fli_file(patterned_picture(8, 7))},
    };
    for (const auto &file : files) {
        if (!write_file(folder + "/" + file.name, file.bytes)) {
            std::perror(file.name);
            return 1;
        }
    }
    return 0;
}
