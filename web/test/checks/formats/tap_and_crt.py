"""A TAP tape's files opened as a disk's are, and a CRT cartridge's report
and its chips, each panel petpeek-show's on the same file."""
import os
import shutil
import struct

# The ROM's pulses, in TAP units of 8 cycles.
SHORT, MEDIUM, LONG = 0x30, 0x42, 0x56


def tape_byte(value):
    """A byte as the ROM writes it: the new-data marker (long, medium),
    eight bits from bit 0 and the odd check bit, each bit a pair of pulses:
    short-medium for 0, medium-short for 1."""
    pulses = [LONG, MEDIUM]
    bits = [value >> i & 1 for i in range(8)]
    for bit in bits + [1 - sum(bits) % 2]:
        pulses += [MEDIUM, SHORT] if bit else [SHORT, MEDIUM]
    return bytes(pulses)


def tape_block(data, pilot):
    """A block saved twice: a pilot of short pulses, the countdown $89..$81
    ($09..$01 the second time), the bytes, their checksum (all of them
    XORed), the end-of-data marker (long, short); 79 short pulses between
    the copies and 78 after."""
    out = b""
    for copy, lead in ((0x80, pilot), (0x00, 79)):
        checksum = 0
        for value in data:
            checksum ^= value
        out += bytes([SHORT]) * lead
        out += b"".join(tape_byte(copy | n) for n in range(9, 0, -1))
        out += b"".join(tape_byte(v) for v in data) + tape_byte(checksum) + bytes([LONG, SHORT])
    return out + bytes([SHORT]) * 78


def tap_image(files):
    """A TAP of version 1 (a C64's, PAL) holding each (type, name, start,
    data) as the ROM saves it: a header block of 192 bytes (type, start,
    end, the name filled with blanks) after a pilot of 0x6A00 pulses, a
    pause of 300,000 cycles, and the data after a pilot of 0x1A00."""
    pulses = b""
    pause = b"\0" + (300000).to_bytes(3, "little")
    for kind, name, start, data in files:
        header = struct.pack("<BHH", kind, start, start + len(data)) + name.ljust(16, b" ")
        pulses += tape_block(header.ljust(192, b" "), 0x6A00) + pause + tape_block(data, 0x1A00) + pause
    return b"C64-TAPE-RAW" + bytes([1, 0, 0, 0]) + struct.pack("<I", len(pulses)) + pulses


def crt_image(name, exrom, game, chips):
    """A CRT: its 64-byte header (signature, header length $40, version
    1.0, hardware type 0, EXROM, GAME, the name), then a CHIP packet of
    each (bank, load address, data) as ROM; the words big-endian."""
    out = b"C64 CARTRIDGE   " + struct.pack(">IHHBB", 0x40, 0x0100, 0, exrom, game)
    out = out.ljust(0x20, b"\0") + name.ljust(32, b"\0")
    for bank, load, data in chips:
        out += b"CHIP" + struct.pack(">IHHHH", 16 + len(data), 0, bank, load, len(data)) + data
    return out


def run(checks):
    """A tape's list and its files by their buttons; a cartridge's report
    and its chips' code, each panel as petpeek-show prints it."""
    checks.step("a TAP tape's files and a CRT cartridge's report")
    made = checks.made_folder("tapcrt")
    with open(os.path.join(made, "built.tap"), "wb") as file:
        file.write(tap_image([(1, b"HI", 0x0801, bytes.fromhex("0B 08 0A 00 99 20 22 48 49 22 00 00 00")),
                              (3, b"CODE", 0xC000, bytes.fromhex("A9008D20D0A2FF60"))]))
    # Bank 0 at $8000 with CBM80 at $8004, starting at $8009; bank 1 of NOPs.
    start = bytes.fromhex("09 80 09 80 C3 C2 CD 38 30 EE 20 D0 4C 09 80")
    with open(os.path.join(made, "built.crt"), "wb") as file:
        file.write(crt_image(b"BUILT CART", 0, 1, [(0, 0x8000, start.ljust(256, b"\0")), (1, 0x8000, bytes([0xEA]) * 64)]))
    checks.compare(["built.tap", "built.crt"], [], where=made)
    kinds = checks.browser.js(checks.LISTED_KINDS)
    checks.check(kinds == {"built.tap": "TAP", "built.crt": "CRT"}, f"the kinds listed: {kinds}")
    for image, wanted in (("built.tap", ["HI", "CODE"]), ("built.crt", ["CHIP 1", "CHIP 2"])):
        buttons = checks.image_buttons(image)
        checks.check(buttons == wanted, f"the buttons of {image}'s files: {buttons}")
        for at, name in enumerate(buttons or []):
            checks.check_opened_file(image, at, f"{image}: {name}", made)
    shutil.rmtree(made)
