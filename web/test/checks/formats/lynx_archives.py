"""Lynx archives opened as a disk's files are, under any name, and BASIC of
other machines (the C128's 7.0, the Plus/4's 3.5) listed in its dialect."""
import os

from reports import petpeek_says

BLOCK = 254


def lynx(files):
    """A Lynx archive as Peter Schepers' document lays it out: a BASIC stub
    (10 PRINT"USE LYNX TO DISSOLVE THIS FILE") ended by its zero link, a
    carriage return, the directory of one block (the blocks and the
    signature, the file count, each file's name filled with shifted spaces
    to 16 bytes, its blocks, its type letter and its last block's bytes
    plus one, each field ended by a carriage return), then each file in
    254-byte blocks, the last one cut where its data ends."""
    text = b'\x99"USE LYNX TO DISSOLVE THIS FILE"\x00'
    stub = bytes([0x01, 0x08]) + (0x0801 + 4 + len(text)).to_bytes(2, "little") + bytes([10, 0]) + text + b"\x00\x00"
    directory = b"\r 1  *LYNX XV  BY WILL CORLEY\r" + b" %d \r" % len(files)
    for name, letter, data in files:
        blocks = (len(data) + BLOCK - 1) // BLOCK
        directory += name.ljust(16, b"\xa0") + b"\r %d \r" % blocks + letter + b"\r %d \r" % ((len(data) - 1) % BLOCK + 2)
    archive = (stub + directory).ljust(BLOCK, b"\x00")
    for at, (_, _, data) in enumerate(files):
        archive += data if at + 1 == len(files) else data.ljust((len(data) + BLOCK - 1) // BLOCK * BLOCK, b"\x00")
    return archive


# 10 PRINT "HI" at $0801; 10 BANK 15 at $1C01, the C128's start; on a
# Plus/4 at $1001 10 SCNCLR:PRINT "<a heart>", a graphic character in quotes.
HELLO = bytes.fromhex("01080C080A00992022484922000000")
BANK = bytes.fromhex("011C0B1C0A00FE02203135000000")
PLUS4 = bytes.fromhex("01100D100A00E83A992022D322000000")
FILES = [(b"HELLO", b"P", HELLO), (b"NOTES", b"S", b"HELLO\rWORLD\r"), (b"C128", b"P", BANK),
         (b"CODE", b"P", bytes([0x00, 0xC0]) + bytes(range(256)) * 2)]


def run(checks):
    """A Lynx archive, named as one and as a program, listed as LNX, its
    panel the directory and each file's report as petpeek-show gives it;
    each file's button opens petpeek-show --entry N ARCHIVE and Save gives
    --bytes' bytes; a C128 and a Plus/4 program listed as BASIC, each
    panel petpeek-show's listing in its dialect."""
    checks.step("a Lynx archive's files, and BASIC of the C128 and the Plus/4")
    made = checks.made_folder("lynx")
    archive = lynx(FILES)
    names = {"games.lnx": archive, "games.prg": archive, "c128.prg": BANK, "plus4.prg": PLUS4}
    for name, data in names.items():
        with open(os.path.join(made, name), "wb") as file:
            file.write(data)
    checks.compare(list(names), [], where=made)
    kinds = checks.browser.js(checks.LISTED_KINDS)
    wanted = {"games.lnx": "LNX", "games.prg": "LNX", "c128.prg": "BASIC", "plus4.prg": "BASIC"}
    checks.check(kinds == wanted, f"the kinds listed: {kinds}")
    for image in ("games.lnx", "games.prg"):
        buttons = checks.image_buttons(image)
        checks.check(buttons == [name.decode() for name, _, _ in FILES], f"the buttons of {image}'s files: {buttons}")
        for at, name in enumerate(buttons or []):
            label = f"{image}: {name}"
            checks.check_opened_file(image, at, label, made)
            saved_as = name + (".seq" if FILES[at][1] == b"S" else ".prg")
            checks.click_in_panel(label, "button.save")
            saved = checks.download(saved_as)
            wanted_bytes = petpeek_says(checks.args.petpeek_show, made, ["--bytes", "--entry", str(at + 1)], image)[0]
            checks.check(saved == wanted_bytes == FILES[at][2], f"the saved bytes of {label}: {saved and saved[:40]!r}")
