// What the C64 draws for each PETSCII byte in its two character sets, and
// the names by which listings write its control codes.
#include "cbm/petscii_glyphs.h"

// The C64 acts on these bytes instead of drawing them.
static const char32_t control = 0;

// From the Unicode mapping of the C64's character sets (the Symbols for
// Legacy Computing, U+1FB00 to U+1FBFF, with Box Drawing, Block Elements
// and the card suits). The codes that the C64 draws like others (C0..DF
// like 60..7F, E0..FE like A0..BE, FF like 7E) repeat those code points.
// Code 71 is the filled circle that 77 draws open: U+25CF beside U+25CB,
// where the mapping also allows U+2022.
const char32_t upper_graphics_glyphs[256] = { /* ORDER GLYPH: byte */
    control,  /* 00 */
    control,  /* 01 */
    control,  /* 02 */
    control,  /* 03 */
    control,  /* 04 */
    control,  /* 05 */
    control,  /* 06 */
    control,  /* 07 */
    control,  /* 08 */
    control,  /* 09 */
    control,  /* 0A */
    control,  /* 0B */
    control,  /* 0C */
    control,  /* 0D */
    control,  /* 0E */
    control,  /* 0F */
    control,  /* 10 */
    control,  /* 11 */
    control,  /* 12 */
    control,  /* 13 */
    control,  /* 14 */
    control,  /* 15 */
    control,  /* 16 */
    control,  /* 17 */
    control,  /* 18 */
    control,  /* 19 */
    control,  /* 1A */
    control,  /* 1B */
    control,  /* 1C */
    control,  /* 1D */
    control,  /* 1E */
    control,  /* 1F */
    U' ',     /* 20 */
    U'!',     /* 21 */
    U'"',     /* 22 */
    U'#',     /* 23 */
    U'$',     /* 24 */
    U'%',     /* 25 */
    U'&',     /* 26 */
    U'\'',    /* 27 */
    U'(',     /* 28 */
    U')',     /* 29 */
    U'*',     /* 2A */
    U'+',     /* 2B */
    U',',     /* 2C */
    U'-',     /* 2D */
    U'.',     /* 2E */
    U'/',     /* 2F */
    U'0',     /* 30 */
    U'1',     /* 31 */
    U'2',     /* 32 */
    U'3',     /* 33 */
    U'4',     /* 34 */
    U'5',     /* 35 */
    U'6',     /* 36 */
    U'7',     /* 37 */
    U'8',     /* 38 */
    U'9',     /* 39 */
    U':',     /* 3A */
    U';',     /* 3B */
    U'<',     /* 3C */
    U'=',     /* 3D */
    U'>',     /* 3E */
    U'?',     /* 3F */
    U'@',     /* 40 */
    U'A',     /* 41 */
    U'B',     /* 42 */
    U'C',     /* 43 */
    U'D',     /* 44 */
    U'E',     /* 45 */
    U'F',     /* 46 */
    U'G',     /* 47 */
    U'H',     /* 48 */
    U'I',     /* 49 */
    U'J',     /* 4A */
    U'K',     /* 4B */
    U'L',     /* 4C */
    U'M',     /* 4D */
    U'N',     /* 4E */
    U'O',     /* 4F */
    U'P',     /* 50 */
    U'Q',     /* 51 */
    U'R',     /* 52 */
    U'S',     /* 53 */
    U'T',     /* 54 */
    U'U',     /* 55 */
    U'V',     /* 56 */
    U'W',     /* 57 */
    U'X',     /* 58 */
    U'Y',     /* 59 */
    U'Z',     /* 5A */
    U'[',     /* 5B */
    0x00A3,   /* 5C pound sign */
    U']',     /* 5D */
    0x2191,   /* 5E upwards arrow */
    0x2190,   /* 5F leftwards arrow */
    0x2500,   /* 60 box drawings light horizontal */
    0x2660,   /* 61 black spade suit */
    0x1FB72,  /* 62 vertical one eighth block-4 */
    0x1FB78,  /* 63 horizontal one eighth block-4 */
    0x1FB77,  /* 64 horizontal one eighth block-3 */
    0x1FB76,  /* 65 horizontal one eighth block-2 */
    0x1FB7A,  /* 66 horizontal one eighth block-6 */
    0x1FB71,  /* 67 vertical one eighth block-3 */
    0x1FB74,  /* 68 vertical one eighth block-6 */
    0x256E,   /* 69 box drawings light arc down and left */
    0x2570,   /* 6A box drawings light arc up and right */
    0x256F,   /* 6B box drawings light arc up and left */
    0x1FB7C,  /* 6C left and lower one eighth block */
    0x2572,   /* 6D box drawings light diagonal upper left to lower right */
    0x2571,   /* 6E box drawings light diagonal upper right to lower left */
    0x1FB7D,  /* 6F left and upper one eighth block */
    0x1FB7E,  /* 70 right and upper one eighth block */
    0x25CF,   /* 71 black circle */
    0x1FB7B,  /* 72 horizontal one eighth block-7 */
    0x2665,   /* 73 black heart suit */
    0x1FB70,  /* 74 vertical one eighth block-2 */
    0x256D,   /* 75 box drawings light arc down and right */
    0x2573,   /* 76 box drawings light diagonal cross */
    0x25CB,   /* 77 white circle */
    0x2663,   /* 78 black club suit */
    0x1FB75,  /* 79 vertical one eighth block-7 */
    0x2666,   /* 7A black diamond suit */
    0x253C,   /* 7B box drawings light vertical and horizontal */
    0x1FB8C,  /* 7C left half medium shade */
    0x2502,   /* 7D box drawings light vertical */
    0x03C0,   /* 7E greek small letter pi */
    0x25E5,   /* 7F black upper right triangle */
    control,  /* 80 */
    control,  /* 81 */
    control,  /* 82 */
    control,  /* 83 */
    control,  /* 84 */
    control,  /* 85 */
    control,  /* 86 */
    control,  /* 87 */
    control,  /* 88 */
    control,  /* 89 */
    control,  /* 8A */
    control,  /* 8B */
    control,  /* 8C */
    control,  /* 8D */
    control,  /* 8E */
    control,  /* 8F */
    control,  /* 90 */
    control,  /* 91 */
    control,  /* 92 */
    control,  /* 93 */
    control,  /* 94 */
    control,  /* 95 */
    control,  /* 96 */
    control,  /* 97 */
    control,  /* 98 */
    control,  /* 99 */
    control,  /* 9A */
    control,  /* 9B */
    control,  /* 9C */
    control,  /* 9D */
    control,  /* 9E */
    control,  /* 9F */
    0x00A0,   /* A0 no-break space */
    0x258C,   /* A1 left half block */
    0x2584,   /* A2 lower half block */
    0x2594,   /* A3 upper one eighth block */
    0x2581,   /* A4 lower one eighth block */
    0x258F,   /* A5 left one eighth block */
    0x2592,   /* A6 medium shade */
    0x2595,   /* A7 right one eighth block */
    0x1FB8F,  /* A8 lower half medium shade */
    0x25E4,   /* A9 black upper left triangle */
    0x1FB87,  /* AA right one quarter block */
    0x251C,   /* AB box drawings light vertical and right */
    0x2597,   /* AC quadrant lower right */
    0x2514,   /* AD box drawings light up and right */
    0x2510,   /* AE box drawings light down and left */
    0x2582,   /* AF lower one quarter block */
    0x250C,   /* B0 box drawings light down and right */
    0x2534,   /* B1 box drawings light up and horizontal */
    0x252C,   /* B2 box drawings light down and horizontal */
    0x2524,   /* B3 box drawings light vertical and left */
    0x258E,   /* B4 left one quarter block */
    0x258D,   /* B5 left three eighths block */
    0x1FB88,  /* B6 right three eighths block */
    0x1FB82,  /* B7 upper one quarter block */
    0x1FB83,  /* B8 upper three eighths block */
    0x2583,   /* B9 lower three eighths block */
    0x1FB7F,  /* BA right and lower one eighth block */
    0x2596,   /* BB quadrant lower left */
    0x259D,   /* BC quadrant upper right */
    0x2518,   /* BD box drawings light up and left */
    0x2598,   /* BE quadrant upper left */
    0x259A,   /* BF quadrant upper left and lower right */
    0x2500,   /* C0 as 60 */
    0x2660,   /* C1 as 61 */
    0x1FB72,  /* C2 as 62 */
    0x1FB78,  /* C3 as 63 */
    0x1FB77,  /* C4 as 64 */
    0x1FB76,  /* C5 as 65 */
    0x1FB7A,  /* C6 as 66 */
    0x1FB71,  /* C7 as 67 */
    0x1FB74,  /* C8 as 68 */
    0x256E,   /* C9 as 69 */
    0x2570,   /* CA as 6A */
    0x256F,   /* CB as 6B */
    0x1FB7C,  /* CC as 6C */
    0x2572,   /* CD as 6D */
    0x2571,   /* CE as 6E */
    0x1FB7D,  /* CF as 6F */
    0x1FB7E,  /* D0 as 70 */
    0x25CF,   /* D1 as 71 */
    0x1FB7B,  /* D2 as 72 */
    0x2665,   /* D3 as 73 */
    0x1FB70,  /* D4 as 74 */
    0x256D,   /* D5 as 75 */
    0x2573,   /* D6 as 76 */
    0x25CB,   /* D7 as 77 */
    0x2663,   /* D8 as 78 */
    0x1FB75,  /* D9 as 79 */
    0x2666,   /* DA as 7A */
    0x253C,   /* DB as 7B */
    0x1FB8C,  /* DC as 7C */
    0x2502,   /* DD as 7D */
    0x03C0,   /* DE as 7E */
    0x25E5,   /* DF as 7F */
    0x00A0,   /* E0 as A0 */
    0x258C,   /* E1 as A1 */
    0x2584,   /* E2 as A2 */
    0x2594,   /* E3 as A3 */
    0x2581,   /* E4 as A4 */
    0x258F,   /* E5 as A5 */
    0x2592,   /* E6 as A6 */
    0x2595,   /* E7 as A7 */
    0x1FB8F,  /* E8 as A8 */
    0x25E4,   /* E9 as A9 */
    0x1FB87,  /* EA as AA */
    0x251C,   /* EB as AB */
    0x2597,   /* EC as AC */
    0x2514,   /* ED as AD */
    0x2510,   /* EE as AE */
    0x2582,   /* EF as AF */
    0x250C,   /* F0 as B0 */
    0x2534,   /* F1 as B1 */
    0x252C,   /* F2 as B2 */
    0x2524,   /* F3 as B3 */
    0x258E,   /* F4 as B4 */
    0x258D,   /* F5 as B5 */
    0x1FB88,  /* F6 as B6 */
    0x1FB82,  /* F7 as B7 */
    0x1FB83,  /* F8 as B8 */
    0x2583,   /* F9 as B9 */
    0x1FB7F,  /* FA as BA */
    0x2596,   /* FB as BB */
    0x259D,   /* FC as BC */
    0x2518,   /* FD as BD */
    0x2598,   /* FE as BE */
    0x03C0,   /* FF as 7E */
};

// The lower and upper case set, which Commodore and Shift switch to: the
// same as the default set but for the letters, which change case, and
// 7E, 7F, A9 and BA (with their copies), which draw other shapes.
const char32_t lower_upper_glyphs[256] = { /* ORDER GLYPH: byte */
    control,  /* 00 */
    control,  /* 01 */
    control,  /* 02 */
    control,  /* 03 */
    control,  /* 04 */
    control,  /* 05 */
    control,  /* 06 */
    control,  /* 07 */
    control,  /* 08 */
    control,  /* 09 */
    control,  /* 0A */
    control,  /* 0B */
    control,  /* 0C */
    control,  /* 0D */
    control,  /* 0E */
    control,  /* 0F */
    control,  /* 10 */
    control,  /* 11 */
    control,  /* 12 */
    control,  /* 13 */
    control,  /* 14 */
    control,  /* 15 */
    control,  /* 16 */
    control,  /* 17 */
    control,  /* 18 */
    control,  /* 19 */
    control,  /* 1A */
    control,  /* 1B */
    control,  /* 1C */
    control,  /* 1D */
    control,  /* 1E */
    control,  /* 1F */
    U' ',     /* 20 */
    U'!',     /* 21 */
    U'"',     /* 22 */
    U'#',     /* 23 */
    U'$',     /* 24 */
    U'%',     /* 25 */
    U'&',     /* 26 */
    U'\'',    /* 27 */
    U'(',     /* 28 */
    U')',     /* 29 */
    U'*',     /* 2A */
    U'+',     /* 2B */
    U',',     /* 2C */
    U'-',     /* 2D */
    U'.',     /* 2E */
    U'/',     /* 2F */
    U'0',     /* 30 */
    U'1',     /* 31 */
    U'2',     /* 32 */
    U'3',     /* 33 */
    U'4',     /* 34 */
    U'5',     /* 35 */
    U'6',     /* 36 */
    U'7',     /* 37 */
    U'8',     /* 38 */
    U'9',     /* 39 */
    U':',     /* 3A */
    U';',     /* 3B */
    U'<',     /* 3C */
    U'=',     /* 3D */
    U'>',     /* 3E */
    U'?',     /* 3F */
    U'@',     /* 40 */
    U'a',     /* 41 */
    U'b',     /* 42 */
    U'c',     /* 43 */
    U'd',     /* 44 */
    U'e',     /* 45 */
    U'f',     /* 46 */
    U'g',     /* 47 */
    U'h',     /* 48 */
    U'i',     /* 49 */
    U'j',     /* 4A */
    U'k',     /* 4B */
    U'l',     /* 4C */
    U'm',     /* 4D */
    U'n',     /* 4E */
    U'o',     /* 4F */
    U'p',     /* 50 */
    U'q',     /* 51 */
    U'r',     /* 52 */
    U's',     /* 53 */
    U't',     /* 54 */
    U'u',     /* 55 */
    U'v',     /* 56 */
    U'w',     /* 57 */
    U'x',     /* 58 */
    U'y',     /* 59 */
    U'z',     /* 5A */
    U'[',     /* 5B */
    0x00A3,   /* 5C pound sign */
    U']',     /* 5D */
    0x2191,   /* 5E upwards arrow */
    0x2190,   /* 5F leftwards arrow */
    0x2500,   /* 60 box drawings light horizontal */
    U'A',     /* 61 */
    U'B',     /* 62 */
    U'C',     /* 63 */
    U'D',     /* 64 */
    U'E',     /* 65 */
    U'F',     /* 66 */
    U'G',     /* 67 */
    U'H',     /* 68 */
    U'I',     /* 69 */
    U'J',     /* 6A */
    U'K',     /* 6B */
    U'L',     /* 6C */
    U'M',     /* 6D */
    U'N',     /* 6E */
    U'O',     /* 6F */
    U'P',     /* 70 */
    U'Q',     /* 71 */
    U'R',     /* 72 */
    U'S',     /* 73 */
    U'T',     /* 74 */
    U'U',     /* 75 */
    U'V',     /* 76 */
    U'W',     /* 77 */
    U'X',     /* 78 */
    U'Y',     /* 79 */
    U'Z',     /* 7A */
    0x253C,   /* 7B box drawings light vertical and horizontal */
    0x1FB8C,  /* 7C left half medium shade */
    0x2502,   /* 7D box drawings light vertical */
    0x1FB96,  /* 7E inverse checker board fill */
    0x1FB98,  /* 7F upper left to lower right fill */
    control,  /* 80 */
    control,  /* 81 */
    control,  /* 82 */
    control,  /* 83 */
    control,  /* 84 */
    control,  /* 85 */
    control,  /* 86 */
    control,  /* 87 */
    control,  /* 88 */
    control,  /* 89 */
    control,  /* 8A */
    control,  /* 8B */
    control,  /* 8C */
    control,  /* 8D */
    control,  /* 8E */
    control,  /* 8F */
    control,  /* 90 */
    control,  /* 91 */
    control,  /* 92 */
    control,  /* 93 */
    control,  /* 94 */
    control,  /* 95 */
    control,  /* 96 */
    control,  /* 97 */
    control,  /* 98 */
    control,  /* 99 */
    control,  /* 9A */
    control,  /* 9B */
    control,  /* 9C */
    control,  /* 9D */
    control,  /* 9E */
    control,  /* 9F */
    0x00A0,   /* A0 no-break space */
    0x258C,   /* A1 left half block */
    0x2584,   /* A2 lower half block */
    0x2594,   /* A3 upper one eighth block */
    0x2581,   /* A4 lower one eighth block */
    0x258F,   /* A5 left one eighth block */
    0x2592,   /* A6 medium shade */
    0x2595,   /* A7 right one eighth block */
    0x1FB8F,  /* A8 lower half medium shade */
    0x1FB99,  /* A9 upper right to lower left fill */
    0x1FB87,  /* AA right one quarter block */
    0x251C,   /* AB box drawings light vertical and right */
    0x2597,   /* AC quadrant lower right */
    0x2514,   /* AD box drawings light up and right */
    0x2510,   /* AE box drawings light down and left */
    0x2582,   /* AF lower one quarter block */
    0x250C,   /* B0 box drawings light down and right */
    0x2534,   /* B1 box drawings light up and horizontal */
    0x252C,   /* B2 box drawings light down and horizontal */
    0x2524,   /* B3 box drawings light vertical and left */
    0x258E,   /* B4 left one quarter block */
    0x258D,   /* B5 left three eighths block */
    0x1FB88,  /* B6 right three eighths block */
    0x1FB82,  /* B7 upper one quarter block */
    0x1FB83,  /* B8 upper three eighths block */
    0x2583,   /* B9 lower three eighths block */
    0x2713,   /* BA check mark */
    0x2596,   /* BB quadrant lower left */
    0x259D,   /* BC quadrant upper right */
    0x2518,   /* BD box drawings light up and left */
    0x2598,   /* BE quadrant upper left */
    0x259A,   /* BF quadrant upper left and lower right */
    0x2500,   /* C0 as 60 */
    U'A',     /* C1 as 61 */
    U'B',     /* C2 as 62 */
    U'C',     /* C3 as 63 */
    U'D',     /* C4 as 64 */
    U'E',     /* C5 as 65 */
    U'F',     /* C6 as 66 */
    U'G',     /* C7 as 67 */
    U'H',     /* C8 as 68 */
    U'I',     /* C9 as 69 */
    U'J',     /* CA as 6A */
    U'K',     /* CB as 6B */
    U'L',     /* CC as 6C */
    U'M',     /* CD as 6D */
    U'N',     /* CE as 6E */
    U'O',     /* CF as 6F */
    U'P',     /* D0 as 70 */
    U'Q',     /* D1 as 71 */
    U'R',     /* D2 as 72 */
    U'S',     /* D3 as 73 */
    U'T',     /* D4 as 74 */
    U'U',     /* D5 as 75 */
    U'V',     /* D6 as 76 */
    U'W',     /* D7 as 77 */
    U'X',     /* D8 as 78 */
    U'Y',     /* D9 as 79 */
    U'Z',     /* DA as 7A */
    0x253C,   /* DB as 7B */
    0x1FB8C,  /* DC as 7C */
    0x2502,   /* DD as 7D */
    0x1FB96,  /* DE as 7E */
    0x1FB98,  /* DF as 7F */
    0x00A0,   /* E0 as A0 */
    0x258C,   /* E1 as A1 */
    0x2584,   /* E2 as A2 */
    0x2594,   /* E3 as A3 */
    0x2581,   /* E4 as A4 */
    0x258F,   /* E5 as A5 */
    0x2592,   /* E6 as A6 */
    0x2595,   /* E7 as A7 */
    0x1FB8F,  /* E8 as A8 */
    0x1FB99,  /* E9 as A9 */
    0x1FB87,  /* EA as AA */
    0x251C,   /* EB as AB */
    0x2597,   /* EC as AC */
    0x2514,   /* ED as AD */
    0x2510,   /* EE as AE */
    0x2582,   /* EF as AF */
    0x250C,   /* F0 as B0 */
    0x2534,   /* F1 as B1 */
    0x252C,   /* F2 as B2 */
    0x2524,   /* F3 as B3 */
    0x258E,   /* F4 as B4 */
    0x258D,   /* F5 as B5 */
    0x1FB88,  /* F6 as B6 */
    0x1FB82,  /* F7 as B7 */
    0x1FB83,  /* F8 as B8 */
    0x2583,   /* F9 as B9 */
    0x2713,   /* FA as BA */
    0x2596,   /* FB as BB */
    0x259D,   /* FC as BC */
    0x2518,   /* FD as BD */
    0x2598,   /* FE as BE */
    0x1FB96,  /* FF as 7E */
};

// The colour, cursor, function-key and editing codes that a string can
// hold, by the names that printed listings give them; the others have none.
static const char *const low_control_names[32] = { /* ORDER CONTROL: byte */
    nullptr,    /* 00 */
    nullptr,    /* 01 */
    nullptr,    /* 02 */
    nullptr,    /* 03 */
    nullptr,    /* 04 */
    "WHT",      /* 05 */
    nullptr,    /* 06 */
    nullptr,    /* 07 */
    nullptr,    /* 08 */
    nullptr,    /* 09 */
    nullptr,    /* 0A */
    nullptr,    /* 0B */
    nullptr,    /* 0C */
    nullptr,    /* 0D */
    nullptr,    /* 0E */
    nullptr,    /* 0F */
    nullptr,    /* 10 */
    "DOWN",     /* 11 */
    "RVS ON",   /* 12 */
    "HOME",     /* 13 */
    "DEL",      /* 14 */
    nullptr,    /* 15 */
    nullptr,    /* 16 */
    nullptr,    /* 17 */
    nullptr,    /* 18 */
    nullptr,    /* 19 */
    nullptr,    /* 1A */
    nullptr,    /* 1B */
    "RED",      /* 1C */
    "RIGHT",    /* 1D */
    "GRN",      /* 1E */
    "BLU",      /* 1F */
};

static const char *const high_control_names[32] = { /* ORDER CONTROL: byte - 0x80 */
    nullptr,    /* 80 */
    "ORNG",     /* 81 */
    nullptr,    /* 82 */
    nullptr,    /* 83 */
    nullptr,    /* 84 */
    "F1",       /* 85 */
    "F3",       /* 86 */
    "F5",       /* 87 */
    "F7",       /* 88 */
    "F2",       /* 89 */
    "F4",       /* 8A */
    "F6",       /* 8B */
    "F8",       /* 8C */
    nullptr,    /* 8D */
    nullptr,    /* 8E */
    nullptr,    /* 8F */
    "BLK",      /* 90 */
    "UP",       /* 91 */
    "RVS OFF",  /* 92 */
    "CLR",      /* 93 */
    "INST",     /* 94 */
    "BRN",      /* 95 */
    "LRED",     /* 96 */
    "GRY1",     /* 97 */
    "GRY2",     /* 98 */
    "LGRN",     /* 99 */
    "LBLU",     /* 9A */
    "GRY3",     /* 9B */
    "PUR",      /* 9C */
    "LEFT",     /* 9D */
    "YEL",      /* 9E */
    "CYN",      /* 9F */
};

bool is_petscii_control(std::uint8_t byte)
{
    return (byte & 0x7F) < 0x20;
}

const char *petscii_control_name(std::uint8_t byte)
{
    if (!is_petscii_control(byte))
        return nullptr;
    return byte < 0x80 ? low_control_names[byte] : high_control_names[byte - 0x80];
}
