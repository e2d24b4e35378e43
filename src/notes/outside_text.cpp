// Outside text on a screen, such as the names inside an archive: UTF-8
// where it is UTF-8, every other byte in the display form of stored bytes.
#include "notes/outside_text.h"

#include <cstdio>
#include <cstring>

std::size_t valid_utf8_length(const std::string &text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::size_t left = text.size() - at;
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return 1;
    // The second byte's range: no overlong forms after E0 and F0, no
    // surrogates after ED, nothing past U+10FFFF after F4.
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    if (length == 0 || left < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

bool is_utf8_c1_control(const std::string &text, std::size_t at)
{
    return static_cast<std::uint8_t>(text[at]) == 0xC2 && valid_utf8_length(text, at) == 2 &&
           static_cast<std::uint8_t>(text[at + 1]) < 0xA0;
}

std::size_t utf8_length(const std::string &text, std::size_t at)
{
    // U+0080 to U+009F are the C1 controls, which the form marks as it
    // marks the bytes 0x80 to 0x9F.
    const std::size_t length = valid_utf8_length(text, at);
    return length < 2 || is_utf8_c1_control(text, at) ? 0 : length;
}

// How many bytes at text[at] the form shows as themselves: a printable
// ASCII character, or a whole UTF-8 character where the form keeps it;
// 0 for a byte that it would change.
static std::size_t kept_length(const std::string &text, std::size_t at, DisplayForm form)
{
    const auto byte = static_cast<std::uint8_t>(text[at]);
    if (byte >= 0x20 && byte < 0x7F)
        return 1;
    return form == DISPLAY_ASCII ? 0 : utf8_length(text, at);
}

static bool is_plain(const std::string &name)
{
    bool plain = !name.empty();
    for (const char c : name)
        // (strchr finds the terminator too: a NUL is no plain byte.)
        plain = plain && ((c != '\0' && std::strchr("_./+,:=@%-", c)) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9'));
    return plain;
}

// The $'...' word: what the form keeps as it is, the rest as escapes that
// bash and zsh read back to the same bytes.
static std::string dollar_quoted(const std::string &path, DisplayForm form)
{
    static const char hex[] = "0123456789abcdef";
    std::string word = "$'";
    for (std::size_t at = 0; at < path.size();) {
        const char c = path[at];
        const std::size_t length = kept_length(path, at, form);
        if (c == '\\' || c == '\'')
            word += {'\\', c};
        else if (length > 0)
            word.append(path, at, length);
        else if (c == '\n')
            word += "\\n";
        else if (c == '\t')
            word += "\\t";
        else
            word += {'\\', 'x', hex[static_cast<std::uint8_t>(c) >> 4], hex[static_cast<std::uint8_t>(c) & 0xF]};
        at += length > 0 ? length : 1;
    }
    return word + "'";
}

std::string shell_word(const std::string &name, DisplayForm form)
{
    // A leading dash would be an option.
    const std::string path = name.starts_with("-") ? "./" + name : name;
    if (is_plain(name))
        return path;
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t length = kept_length(path, at, form);
        if (length == 0)
            return dollar_quoted(path, form);
        at += length;
    }
    std::string word = "'";
    for (const char c : path)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

void write_shell_word(const ReportOutput &out, const std::string &name)
{
    write_text(out, shell_word(name, out.form));
}

// Whether text[at] starts a C1 control in UTF-8, U+0080 to U+009F.
static bool is_utf8_c1(const std::string &text, std::size_t at)
{
    return at + 1 < text.size() && static_cast<std::uint8_t>(text[at]) == 0xC2 &&
           static_cast<std::uint8_t>(text[at + 1]) >= 0x80 && static_cast<std::uint8_t>(text[at + 1]) <= 0x9F;
}

std::size_t outside_char_length(const std::string &text, std::size_t at)
{
    const std::size_t length = utf8_length(text, at);
    return length > 0 ? length : is_utf8_c1(text, at) ? 2 : 1;
}

std::string outside_text(const std::string &text, DisplayForm form)
{
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = form == DISPLAY_BYTES ? 0 : utf8_length(text, at);
        if (length > 0) {
            shown.append(form == DISPLAY_ASCII ? "?" : text.substr(at, length));
            at += length;
            continue;
        }
        char character[display_char_room];
        // A C1 control in UTF-8 is one character: the one mark that its
        // byte would get, not a Latin-1 letter and a mark.
        if (form != DISPLAY_BYTES && is_utf8_c1(text, at)) {
            shown.append(character, display_char(static_cast<std::uint8_t>(text[at + 1]), form, character));
            at += 2;
            continue;
        }
        shown.append(character, display_char(static_cast<std::uint8_t>(text[at]), form, character));
        ++at;
    }
    return shown;
}

void write_outside_text(const ReportOutput &out, const std::string &text)
{
    write_text(out, outside_text(text, out.form));
}
