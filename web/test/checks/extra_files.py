"""The files that the page's checks hand over beyond the samples and the
fixtures, each laid out here from its format."""
import os
import struct


def psid(name, author, released):
    """A PSID version 2 header with the three texts, and three bytes of code."""
    header = bytearray(124)
    header[0:4] = b"PSID"
    struct.pack_into(">HHHHHHH", header, 4, 2, 124, 0x1000, 0x1000, 0x1003, 1, 1)
    for at, text in ((22, name), (54, author), (86, released)):
        header[at:at + len(text)] = text
    return bytes(header) + bytes([0x60, 0x60, 0x60])


def long_basic_line():
    """A BASIC program of one line: 10, then 60 RESTORE tokens and a PRINT,
    428 characters when listed from 61 bytes of text."""
    body = bytes([0x0A, 0x00]) + bytes([0x8C] * 60 + [0x99]) + b"\x00"
    link = 0x0801 + 2 + len(body)
    return bytes([0x01, 0x08]) + struct.pack("<H", link) + body + b"\x00\x00"


def write_extra_files(folder):
    """Files the page's checks need beyond the fixtures."""
    for name, data in (("line-break.sid", psid(b"Line\nBreak", b"Tab\tAuthor", b"1990")),
                       ("long-line.prg", long_basic_line()),
                       ("load-only.prg", bytes([0x01, 0x08]))):
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)
