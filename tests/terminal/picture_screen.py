"""Checks a picture drawn on a terminal that tmux keeps against the picture.

A pane captured with its colours (tmux capture-pane -p -e) is read cell by
cell, each half block's foreground and background, and compared with the
picture's pixels worked out here from the file's own layout (the format
documents cited in src/formats/c64_picture.h): Koala Painter, multicolour,
and Art Studio, hires. Usage:
  picture_screen.py PICTURE CAPTURE COLUMNS rgb|256 HEADING
"""
import re
import sys

# Pepto's measured PAL palette (pepto.de/projects/colorvic/2001/), by the
# C64's colour numbers.
PEPTO = [
    (0x00, 0x00, 0x00), (0xFF, 0xFF, 0xFF), (0x68, 0x37, 0x2B), (0x70, 0xA4, 0xB2),
    (0x6F, 0x3D, 0x86), (0x58, 0x8D, 0x43), (0x35, 0x28, 0x79), (0xB8, 0xC7, 0x6F),
    (0x6F, 0x4F, 0x25), (0x43, 0x39, 0x00), (0x9A, 0x67, 0x59), (0x44, 0x44, 0x44),
    (0x6C, 0x6C, 0x6C), (0x9A, 0xD2, 0x84), (0x6C, 0x5E, 0xB5), (0x95, 0x95, 0x95),
]


def xterm_rgb(index):
    """The colour of an xterm 256-colour index from 16: cube, then greys."""
    if index >= 232:
        grey = 8 + 10 * (index - 232)
        return (grey, grey, grey)
    cube = index - 16
    level = [0, 95, 135, 175, 215, 255]
    return (level[cube // 36], level[cube // 6 % 6], level[cube % 6])


def nearest_256(rgb):
    """The index of 16 to 255 nearest the colour, the first of equals."""
    return min(range(16, 256), key=lambda i: (sum((a - b) ** 2 for a, b in zip(xterm_rgb(i), rgb)), i))


def pixels(data):
    """The 320 by 200 colour numbers of a Koala ($6000) or Art Studio file."""
    load = data[0] | data[1] << 8
    body = data[2:]
    bitmap = body[0:8000]
    screen = body[8000:9000]
    if load == 0x6000:
        colour, background, multicolour = body[9000:10000], body[10000] & 15, True
    elif load == 0x2000:
        colour, background, multicolour = None, 0, False
    else:
        raise SystemExit("not a picture this check reads")
    grid = []
    for y in range(200):
        row = []
        for x in range(320):
            cell = y // 8 * 40 + x // 8
            byte = bitmap[cell * 8 + y % 8]
            if multicolour:
                bits = byte >> (6 - x % 8 // 2 * 2) & 3
                row.append([background, screen[cell] >> 4, screen[cell] & 15, colour[cell] & 15][bits])
            else:
                row.append(screen[cell] >> 4 if byte & (0x80 >> x % 8) else screen[cell] & 15)
        grid.append(row)
    return grid


SGR = re.compile("\033\\[([0-9;]*)m")


def cells(line, state):
    """Each character of a captured line with the (fg, bg) it stands in;
    tmux writes a colour once where the cells after it keep it, across
    lines too, so the colours go on from the line before (state)."""
    fg, bg = state
    out = []
    at = 0
    while at < len(line):
        match = SGR.match(line, at)
        if match:
            codes = [int(c) if c else 0 for c in match.group(1).split(";")]
            i = 0
            while i < len(codes):
                code = codes[i]
                if code == 0:
                    fg = bg = None
                elif code in (38, 48) and codes[i + 1] == 2:
                    value = ("rgb", tuple(codes[i + 2:i + 5]))
                    i += 4
                    fg, bg = (value, bg) if code == 38 else (fg, value)
                elif code in (38, 48) and codes[i + 1] == 5:
                    value = ("256", codes[i + 2])
                    i += 2
                    fg, bg = (value, bg) if code == 38 else (fg, value)
                elif code == 39:
                    fg = None
                elif code == 49:
                    bg = None
                else:
                    raise SystemExit(f"an attribute that petpeek-show does not write: {match.group(0)!r}")
                i += 1
            at = match.end()
            continue
        if line[at] == "\033":
            raise SystemExit(f"an escape that is no colour: {line[at:at + 12]!r}")
        out.append((line[at], fg, bg))
        at += 1
    state[:] = [fg, bg]
    return out


def main():
    picture, capture, columns, mode, heading = sys.argv[1:6]
    grid = pixels(open(picture, "rb").read())
    lines = open(capture, encoding="utf-8").read().split("\n")
    problems = []
    if SGR.sub("", lines[0]).rstrip() != heading:
        problems.append(f"the first line is {lines[0]!r}, not {heading!r}")
    # At most a column a pixel, 320 of them; pixel rows in the picture's
    # proportion, an even count, two a line; each the nearest pixel.
    width = min(int(columns), 320)
    height = (200 * width // 320 + 1) // 2 * 2
    state = [None, None]
    cells(lines[0], state)
    for row in range(0, height, 2):
        got = cells(lines[1 + row // 2], state)
        if len(got) < width:
            problems.append(f"line {1 + row // 2} has {len(got)} cells, not {width}")
            continue
        for column in range(width):
            x = column * 320 // width
            top, bottom = grid[row * 200 // height][x], grid[(row + 1) * 200 // height][x]
            if mode == "rgb":
                want = ("\u2580", ("rgb", PEPTO[top]), ("rgb", PEPTO[bottom]))
            else:
                want = ("\u2580", ("256", nearest_256(PEPTO[top])), ("256", nearest_256(PEPTO[bottom])))
            if got[column] != want and len(problems) < 5:
                problems.append(f"cell {column},{row // 2}: {got[column]} where {want}")
        # Nothing past the picture's width but blanks without colour.
        for extra in got[width:]:
            if extra[0] != " " and len(problems) < 5:
                problems.append(f"line {1 + row // 2} goes on past the picture: {extra}")
                break
    rest = [SGR.sub("", line).strip() for line in lines[1 + height // 2:]]
    if [line for line in rest if line and line != "END"]:
        problems.append(f"lines after the picture: {[line for line in rest if line][:3]}")
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)


main()
