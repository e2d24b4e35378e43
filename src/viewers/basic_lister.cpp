// Lists a tokenised Commodore BASIC program. Lines are walked by their
// stored links, stopping at the first link that cannot be a real line, or
// in the C64's view by the links that its LOAD makes anew; in BASIC 3.5
// and 7.0 by those links alone, as only petpeek-show lists them.
#include "viewers/basic_lister.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "cbm/report_output.h"
#include "cbm/petscii.h"

const char *const basic_token_names[75] = { /* ORDER TOKEN: token - 0x80 */
    "END",     /* 80 */
    "FOR",     /* 81 */
    "NEXT",    /* 82 */
    "DATA",    /* 83 */
    "INPUT#",  /* 84 */
    "INPUT",   /* 85 */
    "DIM",     /* 86 */
    "READ",    /* 87 */
    "LET",     /* 88 */
    "GOTO",    /* 89 */
    "RUN",     /* 8A */
    "IF",      /* 8B */
    "RESTORE", /* 8C */
    "GOSUB",   /* 8D */
    "RETURN",  /* 8E */
    "REM",     /* 8F */
    "STOP",    /* 90 */
    "ON",      /* 91 */
    "WAIT",    /* 92 */
    "LOAD",    /* 93 */
    "SAVE",    /* 94 */
    "VERIFY",  /* 95 */
    "DEF",     /* 96 */
    "POKE",    /* 97 */
    "PRINT#",  /* 98 */
    "PRINT",   /* 99 */
    "CONT",    /* 9A */
    "LIST",    /* 9B */
    "CLR",     /* 9C */
    "CMD",     /* 9D */
    "SYS",     /* 9E */
    "OPEN",    /* 9F */
    "CLOSE",   /* A0 */
    "GET",     /* A1 */
    "NEW",     /* A2 */
    "TAB(",    /* A3 */
    "TO",      /* A4 */
    "FN",      /* A5 */
    "SPC(",    /* A6 */
    "THEN",    /* A7 */
    "NOT",     /* A8 */
    "STEP",    /* A9 */
    "+",       /* AA */
    "-",       /* AB */
    "*",       /* AC */
    "/",       /* AD */
    "^",       /* AE */
    "AND",     /* AF */
    "OR",      /* B0 */
    ">",       /* B1 */
    "=",       /* B2 */
    "<",       /* B3 */
    "SGN",     /* B4 */
    "INT",     /* B5 */
    "ABS",     /* B6 */
    "USR",     /* B7 */
    "FRE",     /* B8 */
    "POS",     /* B9 */
    "SQR",     /* BA */
    "RND",     /* BB */
    "LOG",     /* BC */
    "EXP",     /* BD */
    "COS",     /* BE */
    "SIN",     /* BF */
    "TAN",     /* C0 */
    "ATN",     /* C1 */
    "PEEK",    /* C2 */
    "LEN",     /* C3 */
    "STR$",    /* C4 */
    "VAL",     /* C5 */
    "ASC",     /* C6 */
    "CHR$",    /* C7 */
    "LEFT$",   /* C8 */
    "RIGHT$",  /* C9 */
    "MID$",    /* CA */
};

// The keywords of BASIC 3.5 beyond V2's, and BASIC 7.0's two-byte ones,
// as published token lists give them: ACME's cbm/basic3.5.a and
// cbm/basic7.a, and VICE's cbm_basic_tokens.txt ("Extension Keywords":
// 3.5 and 7.0 differ in 0xCE and 0xFE, prefixes in 7.0, RLUM and none
// in 3.5).
const char *const basic_3_5_token_names[51] = { /* ORDER TOKEN35: token - 0xCB */
    "GO",        /* CB */
    "RGR",       /* CC */
    "RCLR",      /* CD */
    "RLUM",      /* CE: in 7.0 the first byte of a two-byte token */
    "JOY",       /* CF */
    "RDOT",      /* D0 */
    "DEC",       /* D1 */
    "HEX$",      /* D2 */
    "ERR$",      /* D3 */
    "INSTR",     /* D4 */
    "ELSE",      /* D5 */
    "RESUME",    /* D6 */
    "TRAP",      /* D7 */
    "TRON",      /* D8 */
    "TROFF",     /* D9 */
    "SOUND",     /* DA */
    "VOL",       /* DB */
    "AUTO",      /* DC */
    "PUDEF",     /* DD */
    "GRAPHIC",   /* DE */
    "PAINT",     /* DF */
    "CHAR",      /* E0 */
    "BOX",       /* E1 */
    "CIRCLE",    /* E2 */
    "GSHAPE",    /* E3 */
    "SSHAPE",    /* E4 */
    "DRAW",      /* E5 */
    "LOCATE",    /* E6 */
    "COLOR",     /* E7 */
    "SCNCLR",    /* E8 */
    "SCALE",     /* E9 */
    "HELP",      /* EA */
    "DO",        /* EB */
    "LOOP",      /* EC */
    "EXIT",      /* ED */
    "DIRECTORY", /* EE */
    "DSAVE",     /* EF */
    "DLOAD",     /* F0 */
    "HEADER",    /* F1 */
    "SCRATCH",   /* F2 */
    "COLLECT",   /* F3 */
    "COPY",      /* F4 */
    "RENAME",    /* F5 */
    "BACKUP",    /* F6 */
    "DELETE",    /* F7 */
    "RENUMBER",  /* F8 */
    "KEY",       /* F9 */
    "MONITOR",   /* FA */
    "USING",     /* FB */
    "UNTIL",     /* FC */
    "WHILE",     /* FD */
};

const char *const basic_7_0_ce_token_names[9] = { /* ORDER TOKEN70CE: second byte - 0x02 */
    "POT",      /* CE 02 */
    "BUMP",     /* CE 03 */
    "PEN",      /* CE 04 */
    "RSPPOS",   /* CE 05 */
    "RSPRITE",  /* CE 06 */
    "RSPCOLOR", /* CE 07 */
    "XOR",      /* CE 08 */
    "RWINDOW",  /* CE 09 */
    "POINTER",  /* CE 0A */
};

const char *const basic_7_0_fe_token_names[37] = { /* ORDER TOKEN70FE: second byte - 0x02 */
    "BANK",      /* FE 02 */
    "FILTER",    /* FE 03 */
    "PLAY",      /* FE 04 */
    "TEMPO",     /* FE 05 */
    "MOVSPR",    /* FE 06 */
    "SPRITE",    /* FE 07 */
    "SPRCOLOR",  /* FE 08 */
    "RREG",      /* FE 09 */
    "ENVELOPE",  /* FE 0A */
    "SLEEP",     /* FE 0B */
    "CATALOG",   /* FE 0C */
    "DOPEN",     /* FE 0D */
    "APPEND",    /* FE 0E */
    "DCLOSE",    /* FE 0F */
    "BSAVE",     /* FE 10 */
    "BLOAD",     /* FE 11 */
    "RECORD",    /* FE 12 */
    "CONCAT",    /* FE 13 */
    "DVERIFY",   /* FE 14 */
    "DCLEAR",    /* FE 15 */
    "SPRSAV",    /* FE 16 */
    "COLLISION", /* FE 17 */
    "BEGIN",     /* FE 18 */
    "BEND",      /* FE 19 */
    "WINDOW",    /* FE 1A */
    "BOOT",      /* FE 1B */
    "WIDTH",     /* FE 1C */
    "SPRDEF",    /* FE 1D */
    "QUIT",      /* FE 1E */
    "STASH",     /* FE 1F */
    nullptr,     /* FE 20: none, a blank */
    "FETCH",     /* FE 21 */
    nullptr,     /* FE 22: none, a quote */
    "SWAP",      /* FE 23 */
    "OFF",       /* FE 24 */
    "FAST",      /* FE 25 */
    "SLOW",      /* FE 26 */
};

const char *const basic_dialect_options[BASIC_DIALECT_COUNT] = {"2", "3.5", "7"}; // ORDER DIALECT
const char *const basic_dialect_titles[BASIC_DIALECT_COUNT] = {"", "BASIC 3.5 (C16, Plus/4)",
                                                               "BASIC 7.0 (C128)"}; // ORDER DIALECT

static const unsigned first_token = 0x80;
static const unsigned last_token = 0xCA;
static const std::uint8_t quote = 0x22;
// GO, the token that makes "GO TO" of GO and TO; only a screen shows it,
// as a pipe gets "@" for it.
static const std::uint8_t go_token = 0xCB;
static const char go_name[] = "GO";

// A line is its 2-byte link, its 2-byte number, its text and a terminator.
static const std::int64_t header_length = 4;
static const std::int64_t shortest_line = header_length + 1;
static const std::int64_t longest_line = 80;

// The most that one text byte becomes: RESTORE, the longest keyword name
// of V2 (DIRECTORY and COLLISION, of 3.5 and 7.0, are as long as the
// next), or on a screen "{RVS OFF}".
static const int longest_keyword = 9;
static const int longest_piece = std::max(longest_keyword, static_cast<int>(listing_char_room));

static char *put_name(char *out, const char *name)
{
    while (*name)
        *out++ = *name++;
    return out;
}

// On a screen a character is drawn as the C64 lists it: graphics as their
// glyphs, control codes by name, GO spelled out.
static char *put_shown_char(char *out, std::uint8_t b, bool quoted, CharacterSet set)
{
    if (!quoted && b == go_token)
        return put_name(out, go_name);
    char shown[listing_char_room];
    const std::size_t length = listing_char(b, set, shown);
    std::memcpy(out, shown, length);
    return out + length;
}

// A line whose link is one short still holds one more text byte.
static const std::int64_t longest_text = longest_line - header_length;

static bool is_line_length(std::int64_t length)
{
    return length >= shortest_line && length <= longest_line;
}

// Assemblers and hand-made loaders often write a link one byte short, so
// that it points at the line's own zero byte. A C64 still lists such a
// line whole: LIST reads a line up to its zero byte, and LOAD relinks the
// lines anyway. So a line is taken as one byte longer than its link says
// when the link points at a zero byte, the byte it makes the terminator is
// not zero and the counted text holds no zero byte either. A next line
// where the link says, with a link that could be real, keeps the line as
// its link says: that is a wrong terminator, not a short link.
static bool link_is_one_short(const FileImage &image, std::int64_t offset, std::int64_t address,
                              std::int64_t length)
{
    const std::int64_t end = offset + length;
    if (!image_holds(image, end, 1) || image.bytes[end] != 0 || image.bytes[end - 1] == 0)
        return false;
    for (std::int64_t i = offset + header_length; i < end - 1; ++i) {
        if (image.bytes[i] == 0)
            return false;
    }
    const unsigned next_link = image_le16(image, end);
    return !(image_holds(image, end, 2) && next_link != 0 &&
             is_line_length(static_cast<std::int64_t>(next_link) - (address + length)));
}

static const std::uint8_t prefix_ce = 0xCE;
static const std::uint8_t prefix_fe = 0xFE;
static const unsigned first_3_5_token = 0xCB;
static const unsigned last_3_5_token = 0xFD;
static const unsigned first_second_byte = 0x02;

// The keyword of a dialect's token at text[i] outside quotes, and how many
// bytes it takes; nullptr for a byte that is a character.
static const char *dialect_keyword(BasicDialect dialect, const std::uint8_t *text, std::int64_t count,
                                   std::int64_t i, std::int64_t &taken)
{
    const std::uint8_t b = text[i];
    taken = 1;
    if (b >= first_token && b <= last_token)
        return basic_token_names[b - first_token];
    if (dialect == BASIC_V2)
        return nullptr;
    if (dialect == BASIC_7_0 && (b == prefix_ce || b == prefix_fe)) {
        if (i + 1 >= count)
            return nullptr;
        const unsigned second = text[i + 1];
        const char *const *names = b == prefix_ce ? basic_7_0_ce_token_names : basic_7_0_fe_token_names;
        const unsigned rows = b == prefix_ce ? std::size(basic_7_0_ce_token_names)
                                             : std::size(basic_7_0_fe_token_names);
        if (second < first_second_byte || second - first_second_byte >= rows ||
            !names[second - first_second_byte])
            return nullptr;
        taken = 2;
        return names[second - first_second_byte];
    }
    if (b >= first_3_5_token && b <= last_3_5_token)
        return basic_3_5_token_names[b - first_3_5_token];
    return nullptr;
}

// Appends the text of one line to out, on a screen in the character set
// given; returns the end of what was written. cut_token is set when the
// text ends in a BASIC 7.0 prefix.
static char *put_line_text(char *out, const std::uint8_t *text, std::int64_t count, bool on_screen,
                           CharacterSet set, BasicDialect dialect, bool &cut_token)
{
    bool quoted = false;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::uint8_t b = text[i];
        if (b == quote)
            quoted = !quoted;
        std::int64_t taken = 1;
        const char *keyword = quoted ? nullptr : dialect_keyword(dialect, text, count, i, taken);
        if (keyword) {
            out = put_name(out, keyword);
            i += taken - 1;
            continue;
        }
        if (!quoted && dialect == BASIC_7_0 && (b == prefix_ce || b == prefix_fe) && i + 1 == count)
            cut_token = true;
        if (on_screen)
            out = put_shown_char(out, b, quoted, set);
        else
            *out++ = printable_char(b);
    }
    return out;
}

// Writes one listed line: its number, its text and the line end.
static void put_line(const ReportOutput &output, char *line, unsigned number, const std::uint8_t *text,
                     std::int64_t count, bool on_screen, BasicDialect dialect, bool &cut_token)
{
    char *out = line + std::snprintf(line, 8, "%u ", number);
    out = put_line_text(out, text, count, on_screen, output.set, dialect, cut_token);
    *out++ = '\n';
    write_screen_text(output, line, static_cast<std::size_t>(out - line));
    flush_step(output);
}

// The C64's LOAD looks for a line's zero with its 8-bit Y register from
// 5 up to 255: a line reaches at most 256 bytes from its start.
static const std::int64_t first_zero_looked_at = header_length + 1;
static const std::int64_t last_byte_in_reach = 255;
// The most text bytes a relinked line holds: from offset 4 to offset 255.
static const std::int64_t longest_relinked_text = last_byte_in_reach + 1 - header_length;

std::vector<RelinkedLine> relink_basic_program(const FileImage &image)
{
    std::vector<RelinkedLine> lines;
    std::int64_t start = 2;
    // A line whose link's high byte is zero ends the program; so does one
    // whose number the file no longer holds, which the stored view also
    // leaves unlisted.
    while (image_holds(image, start, header_length) && image.bytes[start + 1] != 0) {
        const std::int64_t reach = std::min<std::int64_t>(start + last_byte_in_reach + 1, image.size);
        std::int64_t zero = start + first_zero_looked_at;
        while (zero < reach && image.bytes[zero] != 0)
            ++zero;
        if (zero >= reach) {
            // No zero in reach: the last line, listed up to there.
            lines.push_back(RelinkedLine{start, reach});
            break;
        }
        lines.push_back(RelinkedLine{start, zero});
        start = zero + 1;
    }
    return lines;
}

// A C64 lists the relinked lines as they now stand: LIST ends a line's
// text at its first zero byte, which may come before the zero that LOAD
// found (an empty text whose zero sits at offset 4). So do the C128, the
// C16 and Plus/4 and the VIC-20, whose LOAD relinks alike.
static DialectListing list_relinked_program(const ReportOutput &out, const FileImage &image, BasicDialect dialect)
{
    // A number of five digits, a blank, the longest pieces, a newline.
    char line[8 + longest_piece * longest_relinked_text + 2];
    const bool on_screen = draws_petscii(out.form);
    const std::vector<RelinkedLine> lines = relink_basic_program(image);
    DialectListing listing{static_cast<std::int64_t>(lines.size()), -1};
    for (const RelinkedLine &relinked : lines) {
        const std::int64_t text = relinked.start + header_length;
        std::int64_t text_end = text;
        while (text_end < relinked.end && image.bytes[text_end] != 0)
            ++text_end;
        bool cut_token = false;
        const unsigned number = image_le16(image, relinked.start + 2);
        put_line(out, line, number, image.bytes + text, text_end - text, on_screen, dialect, cut_token);
        if (cut_token && listing.cut_token_line < 0)
            listing.cut_token_line = number;
    }
    return listing;
}

DialectListing list_basic_dialect(const ReportOutput &out, const FileImage &image, BasicDialect dialect)
{
    if (dialect != BASIC_V2) {
        write_format(out, "%s\n", basic_dialect_titles[dialect]);
        flush_step(out);
    }
    const DialectListing listing = list_relinked_program(out, image, dialect);
    if (listing.cut_token_line >= 0) {
        write_format(out, "line %lld ends in $CE or $FE, the first byte of a two-byte token: listed as a character\n",
                     static_cast<long long>(listing.cut_token_line));
        flush_step(out);
    }
    return listing;
}

bool basic_dialect_by_address(const FileImage &image, BasicDialect &dialect)
{
    if (!image_holds(image, 0, 2))
        return false;
    switch (image_le16(image, 0)) {
    case c64_basic_start:
    case vic20_3k_basic_start:
    case vic20_8k_basic_start:
        dialect = BASIC_V2;
        return true;
    case c128_basic_start:
        dialect = BASIC_7_0;
        return true;
    case plus4_basic_start:
        break;
    default:
        return false;
    }
    // An unexpanded VIC-20's programs start where the C16's do: a token
    // that only 3.5 has tells them apart.
    dialect = BASIC_V2;
    for (const RelinkedLine &relinked : relink_basic_program(image)) {
        bool quoted = false;
        for (std::int64_t at = relinked.start + header_length; at < relinked.end && image.bytes[at] != 0; ++at) {
            const std::uint8_t b = image.bytes[at];
            if (b == quote)
                quoted = !quoted;
            if (!quoted && b > first_3_5_token && b <= last_3_5_token) {
                dialect = BASIC_3_5;
                return true;
            }
        }
    }
    return true;
}

BasicListing list_basic_program(const ReportOutput &out, const FileImage &image, std::int32_t load_address,
                                ListingView view)
{
    if (view == VIEW_C64) {
        const DialectListing listing = list_relinked_program(out, image, BASIC_V2);
        return BasicListing{listing.lines, false};
    }
    std::int64_t offset = 2;
    std::int64_t address = load_address;
    std::int64_t listed = 0;
    // A number of five digits, a blank, 76 of the longest pieces, a newline.
    char line[8 + longest_piece * longest_text + 2];
    const bool on_screen = draws_petscii(out.form);
    while (image_holds(image, offset, 2)) {
        const unsigned link = image_le16(image, offset);
        if (link == 0)
            return BasicListing{listed, false};
        const std::int64_t length = static_cast<std::int64_t>(link) - address;
        // A line too short for its header and terminator would point at
        // itself or into itself; it ends the listing like any broken link.
        if (!is_line_length(length))
            return BasicListing{listed, true};
        if (!image_holds(image, offset, header_length))
            return BasicListing{listed, false};
        // A line cut off by the end of the image shows the text it still has.
        std::int64_t text_count = length - shortest_line;
        const std::int64_t text_left = image.size - (offset + header_length);
        if (text_count > text_left)
            text_count = text_left;
        const std::int64_t step = link_is_one_short(image, offset, address, length) ? length + 1 : length;
        text_count += step - length;
        bool cut_token = false;
        put_line(out, line, image_le16(image, offset + 2), image.bytes + offset + header_length, text_count, on_screen,
                 BASIC_V2, cut_token);
        ++listed;
        offset += step;
        address += step;
    }
    return BasicListing{listed, false};
}

bool links_end_listing_early(const FileImage &image, const BasicListing &listing)
{
    return listing.stopped_at_link &&
           static_cast<std::int64_t>(relink_basic_program(image).size()) > listing.lines;
}
