"""The hostile images that once exhausted memory or took minutes, made in
one place for the page's check and both benchmarks of them.
Usage: hostile_images.py FOLDER [tapes in the zip, 28]"""
import io
import os
import struct
import sys
import zipfile


def write_bombs(folder, tapes_in_zip):
    """The hostile images that once exhausted memory or took minutes, for the page's check and both
    benchmarks (bench/bombs_bench.sh and web/test/bombs_bench.py): T64s of 65,535 entries at one data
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


if __name__ == "__main__":
    write_bombs(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 28)
