"""The hostile images that once exhausted memory or took minutes, made in
one place for the page's check and both benchmarks of them.
Usage: hostile_images.py FOLDER [tapes in the zip, 28]"""
import io
import os
import random
import struct
import sys
import zipfile


def write_bombs(folder, tapes_in_zip):
    """The hostile images that once exhausted memory or took minutes, for the page's check and both
    benchmarks (bench/bombs_bench.sh and bench/web/bombs_bench.py): T64s of 65,535 entries at one data
    offset, inside the directory, and at offsets of their own, 8 bytes
    each; a zip of tapes_in_zip of the second; a D81 whose 296 partitions,
    each a sub-directory by its layout, share one directory chain of 296
    entries, all of one program. Returns their names."""
    entries = 65535

    def tape(slots, offset_of):
        header = b"C64 tape image file".ljust(32, b"\0") + struct.pack("<HHH", 0x200, slots, entries) + b"\0\0"
        header += b"T".ljust(24, b" ")
        return header + b"".join(struct.pack("<BBHHHI4x", 1, 0x82, 0x801, 0x800, 0, offset_of(n))
                                 + (b"S%05d" % n).ljust(16) for n in range(entries))

    base = 64 + 32 * entries
    distinct = tape(entries, lambda n: base + 8 * n) + bytes(8 * entries)
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for n in range(tapes_in_zip):
            archive.writestr(f"t{n:02d}.t64", distinct)
    image = bytearray(819200)
    block = lambda track, sector: ((track - 1) * 40 + sector) * 256
    image[block(40, 0):block(40, 0) + 2] = bytes([40, 3])
    for track, kind, name in ((40, 0x85, b"P"), (1, 0x82, b"F")):
        for sector in range(3, 40):
            at = block(track, sector)
            image[at:at + 2] = bytes([track, sector + 1]) if sector < 39 else bytes([0, 255])
            for slot in range(8):
                entry = at + 32 * slot
                image[entry + 2:entry + 5] = bytes([kind, 1 if kind == 0x85 else 2, 0])
                image[entry + 5:entry + 21] = (name + b"%d" % (sector * 8 + slot)).ljust(16, b"\xa0")
                image[entry + 30] = 120 if kind == 0x85 else 1
    image[block(2, 0):block(2, 0) + 256] = bytes([0, 255]) + bytes(range(2, 256))
    made = {"shared.t64": tape(0, lambda n: 64), "distinct.t64": distinct, "shared.d81": bytes(image),
            "tapes.zip": buffer.getvalue()}
    for name, data in made.items():
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)
    return list(made)


# The GCR code of each nybble, as the 1541 writes it.
GCR = (0x0A, 0x0B, 0x12, 0x13, 0x0E, 0x0F, 0x16, 0x17, 0x09, 0x19, 0x1A, 0x1B, 0x0D, 0x1D, 0x1E, 0x15)


def gcr(data):
    """Bytes, four at a time, as five GCR bytes each."""
    out = bytearray()
    for at in range(0, len(data), 4):
        bits = 0
        for byte in data[at:at + 4]:
            bits = bits << 10 | GCR[byte >> 4] << 5 | GCR[byte & 15]
        out += bits.to_bytes(5, "big")
    return bytes(out)


def g64(tracks, offsets=None, longest=0xFFFF):
    """A G64 of 84 table entries, each at the offset that offsets gives
    (by default, each at one of tracks in turn); each track its length,
    taken as 16 bits, and its bytes."""
    header = bytearray(b"GCR-1541\0" + bytes([84]) + struct.pack("<H", longest))
    at = 12 + 8 * 84
    places, body = [], bytearray()
    for track in tracks:
        places.append(at + len(body))
        body += struct.pack("<H", len(track) & 0xFFFF) + track
    offsets = offsets or [places[n % len(places)] for n in range(84)]
    header += b"".join(struct.pack("<I", offset) for offset in offsets)
    header += struct.pack("<I", 3) * 84
    return bytes(header + body)


def sectors_track(track):
    """A track of 65,535 bytes of sectors back to back, each its sync,
    header, gap, sync and data: every one of them sector 0."""
    header = gcr(bytes([0x08, 0 ^ track ^ 0x41 ^ 0x41, 0, track, 0x41, 0x41, 0x0F, 0x0F]))
    data = gcr(bytes([0x07]) + bytes(256) + bytes([0, 0, 0]))
    sector = b"\xff" * 5 + header + b"\x55" * 9 + b"\xff" * 5 + data + b"\x55" * 8
    return (sector * (0xFFFF // len(sector) + 1))[:0xFFFF]


def tap(pulses, version=1):
    """A TAP image of those stored bytes."""
    return b"C64-TAPE-RAW" + bytes([version, 0, 0, 0]) + struct.pack("<I", len(pulses)) + pulses


def tap_byte(value):
    """One byte as the ROM writes it: its marker, 8 bits from bit 0, the
    odd check bit; short 0x30, medium 0x42, long 0x56."""
    out, check = bytearray(b"\x56\x42"), 1
    for bit in [value >> n & 1 for n in range(8)]:
        check ^= bit
        out += b"\x42\x30" if bit else b"\x30\x42"
    return bytes(out + (b"\x42\x30" if check else b"\x30\x42"))


def tap_block(data):
    """A block of those bytes, both copies, with the shortest pilot read."""
    def copy(repeated):
        out = b"".join(tap_byte((0 if repeated else 0x80) | count) for count in range(9, 0, -1))
        check = 0
        for value in data:
            check ^= value
        return out + b"".join(tap_byte(value) for value in data) + tap_byte(check) + b"\x56\x30"
    return b"\x30" * 40 + copy(False) + b"\x30" * 79 + copy(True) + b"\x30" * 78


def crt(chips, hardware=0):
    """A CRT of those CHIP packets (bank, load address, size, data)."""
    header = b"C64 CARTRIDGE   " + struct.pack(">IBBHBB", 0x40, 1, 0, hardware, 0, 1) + bytes(6)
    header += b"HOSTILE".ljust(32, b"\0")
    return header + b"".join(b"CHIP" + struct.pack(">IHHHH", 16 + len(data), 0, bank, load, size) + data
                             for bank, load, size, data in chips)


def lynx(count, blocks, last, data_blocks):
    """A Lynx archive whose directory lists count files of the given
    blocks, then data_blocks blocks of data."""
    stub = bytes.fromhex("01080000 0a009922") + b"USE LYNX TO DISSOLVE THIS FILE" + b"\x22\x00"
    stub = stub[:2] + struct.pack("<H", 0x0801 + len(stub) - 2) + stub[4:] + b"\0\0"
    entries = b"".join(b"F%05d" % n + b"\xa0" * 10 + b"\r %d \rP\r %d \r" % (blocks, last) for n in range(count))
    text = b" *LYNX XV  BY WILL CORLEY\r %d \r" % count + entries
    directory = -(-(len(stub) + 1 + 6 + len(text)) // 254)
    archive = (stub + b"\r" + b" %d " % directory + text).ljust(directory * 254, b"\0")
    return archive + (bytes(range(256)) * (data_blocks * 254 // 256 + 1))[:data_blocks * 254]


def write_container_bombs(folder):
    """Hostile G64s, NIBs, TAPs, CRTs and Lynx archives, and a zip of them
    all, for the page's check and both benchmarks: G64s whose 84 entries
    all point at one track of 65,535 bytes of sync, of 84 such tracks of
    sectors that all say sector 0, whose entries overlap and whose last
    track runs past the file; a NIB of random bytes; TAPs of 16 MiB of
    short pulses and of random pulses, and of 20,000 blocks of one byte;
    CRTs of 100,000 CHIP packets of one byte in bank 65535 and of a chip
    of 65,535 bytes at $FFFF; Lynx archives listing 65,535 files of no
    blocks and 5,000 files that each claim the archive's every block; and
    a zip of four copies of each but the TAPs. Returns their names."""
    rng = random.Random(64)
    sync = b"\xff" * 0xFFFF
    made = {
        "sync.g64": g64([sync], [12 + 8 * 84] * 84),
        "sectors.g64": g64([sectors_track(1 + n // 2) for n in range(84)]),
        "overlap.g64": g64([sync], [12 + 8 * 84 + n for n in range(84)]) + bytes(84),
        "past.g64": g64([sync[:100]], [12 + 8 * 84] * 83 + [12 + 8 * 84 + 50]),
        "random.nib": b"MNIB-1541-RAW" + bytes([3, 0, 0]) + rng.randbytes(0x100 - 16 + 84 * 0x2000),
        "short.tap": tap(b"\x30" * ((16 << 20) - 20)),
        "random.tap": tap(rng.randbytes((16 << 20) - 20)),
        "blocks.tap": tap(b"".join(tap_block(bytes([n & 0xFF])) for n in range(20000))),
        "chips.crt": crt([(65535, 0x8000, 1, b"\x01")] * 100000),
        "wide.crt": crt([(0, 0xFFFF, 0xFFFF, bytes(range(256)) * 255 + bytes(255))]),
        "files.lnx": lynx(65535, 0, 2, 0),
        "claims.lnx": lynx(5000, 0xFFFF, 255, 4000),
    }
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for copy in range(4):
            for name, data in made.items():
                if not name.endswith(".tap"):
                    archive.writestr(f"{copy}/{name}", data)
    made["containers.zip"] = buffer.getvalue()
    for name, data in made.items():
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)
    return list(made)


if __name__ == "__main__":
    write_bombs(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 28)
    write_container_bombs(sys.argv[1])
