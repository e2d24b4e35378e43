"""Archives handed to the page: zips of a disk and programs, the hostile zips,
and every archive of the preview tests, each as petpeek-show shows it."""
import io
import os
import shutil
import subprocess
import time
import zipfile

from reports import COUNT_FINISHED, differences, petpeek_says


class Archives:
    """Each archive's list and its claimed members' panels, and what the limits refuse."""

    def zips(self):
        self.step("zips: a disk and two programs, and hostile ones")
        made = write_zips(self.folder)
        self.clear()
        # How soon the bombs stop is measured in bench/archive_bench.sh.
        self.browser.hand_files([self.path(name) for name in made])
        # Each archive's own panel (its member list, or why it is not
        # shown), then its claimed members, by the engine's table.
        expected = ["set.zip", "set.zip: WORKED.D64", "set.zip: progs/hello.prg", "set.zip: worked.prg",
                    "bomb.zip", "bomb.zip: zeros.prg", "bomb.zip: small.prg",
                    "names.zip", "names.zip: ../../escape.prg", "names.zip: \u241b]0;PWNED\u2407.prg",
                    "names.zip: -h.prg", "names.zip: caf\u00e9.prg",
                    "locked.zip", "locked.zip: secret.prg", "cut.zip", "damaged.zip", "damaged.zip: worked.prg",
                    "crowded.zip"]
        panels = self.panels(len(expected))
        self.check([p["name"] for p in panels] == expected, f"zip panels: {[p['name'] for p in panels]}")
        by_name = {p["name"]: p for p in panels}
        for label, name, argument in (("set.zip: WORKED.D64", "WORKED.D64", None),
                                      ("set.zip: progs/hello.prg", "hello.prg", None),
                                      ("set.zip: worked.prg", "worked.prg", None),
                                      ("bomb.zip: small.prg", "hello.prg", None),
                                      ("names.zip: caf\u00e9.prg", "hello.prg", None),
                                      ("names.zip: -h.prg", "hello.prg", "./hello.prg")):
            if label in by_name:
                for difference in differences(by_name[label], self.args.petpeek, self.args.petpeek_show,
                                              self.folder, [], argument or name):
                    self.check(False, f"{label}: {difference}")
        for label, wanted in (("bomb.zip: zeros.prg", "not shown: it unpacks to more than 16 MiB"),
                              ("names.zip: ../../escape.prg",
                               "not shown: its path leads out of the folder it would unpack to"),
                              ("locked.zip: secret.prg", "not shown: encrypted"),
                              ("cut.zip", "not shown: damaged, truncated or not an archive of its kind"),
                              ("damaged.zip: worked.prg", "not shown: damaged"),
                              ("crowded.zip", "not shown: more than 10000 members")):
            message = by_name.get(label, {}).get("message", "")
            self.check(message == wanted, f"{label}: {message!r}")
        listing = by_name.get("set.zip", {}).get("stdout")
        self.check(listing == f"{os.path.getsize(self.path('WORKED.D64')):9}  WORKED.D64\n        0  progs/\n"
                   f"{os.path.getsize(self.path('hello.prg')):9}  progs/hello.prg\n"
                   f"{os.path.getsize(self.path('worked.prg')):9}  worked.prg\n", f"the list of set.zip: {listing!r}")
        commands = self.browser.js("return Array.from(document.querySelectorAll('#reports .command'),"
                                   " (c) => c.textContent)")
        self.check("petpeek-show ./-h.prg" in commands and "petpeek-show set.zip" in commands,
                   f"a member named -h.prg is run as ./-h.prg, and an archive's list is petpeek-show's: {commands}")
        # Save all keeps every path inside its folder, a hostile one included.
        self.browser.js("document.getElementById('save-all').click();")
        saved = self.download("petpeek-reports.zip")
        with zipfile.ZipFile(io.BytesIO(saved or b"")) as archive:
            names = archive.namelist()
            self.check(all(".." not in name.split("/") and not name.startswith("/") for name in names)
                       and "names.zip/caf\u00e9.prg.txt" in names and "set.zip.txt" in names,
                       f"Save all of the zips: {names}")
            out, err, _ = petpeek_says(self.args.petpeek_show, self.folder, [], "WORKED.D64",
                                       dict(os.environ, LC_ALL="C"))
            self.check(archive.read("set.zip/WORKED.D64.txt") == out + err, "Save all: a member's report")
        for name in made:
            os.remove(self.path(name))

    def hostile_archives(self):
        """The archives of the preview tests (tests/preview/archives.sh makes
        them with zip, bsdtar and gzip): each shows in the page what
        petpeek-show prints for it, its list and then each claimed member's
        report or refusal, by the one table; where the page's own limits
        (more members, more in all) let more through, what they let through."""
        self.step("the preview tests' archives, as petpeek-show shows them")
        made = os.path.join(self.folder, "archives")
        os.mkdir(made)
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tests", "preview",
                              "archives.sh")
        listed = subprocess.run(["sh", "-c", '. "$0"; printf "%s\\n" $archives', script], cwd=made, check=True,
                                capture_output=True, text=True,
                                env=dict(os.environ, samples=os.path.abspath(self.args.samples),
                                         show=os.path.abspath(self.args.petpeek_show))).stdout.split()
        names = [name for name in listed if os.path.exists(os.path.join(made, name))]
        # Each way that 7z and zip pack a member, as bsdtar and zipfile
        # write them.
        for method in ("store", "deflate", "bzip2", "lzma1", "lzma2", "ppmd"):
            subprocess.run(["bsdtar", "--format", "7zip", "--options", f"7zip:compression={method}", "-cf",
                            f"{method}.7z", "sample.d64", "hello.prg"], cwd=made, check=True)
            names.append(f"{method}.7z")
        for method, kind in ((zipfile.ZIP_BZIP2, "bzip2"), (zipfile.ZIP_LZMA, "lzma")):
            with zipfile.ZipFile(os.path.join(made, f"{kind}.zip"), "w", method) as archive:
                archive.write(os.path.join(made, "sample.d64"), "sample.d64")
            names.append(f"{kind}.zip")
        self.clear()
        self.browser.hand_files([os.path.join(made, name) for name in names])
        deadline = time.time() + 120
        while self.browser.js("return document.getElementById('run').hidden") is False or \
                self.browser.js(COUNT_FINISHED)[0] < len(names):
            if time.time() > deadline:
                raise TimeoutError(f"the archives did not finish: {self.browser.js(COUNT_FINISHED)}")
            time.sleep(0.1)
        panels = self.panels(self.browser.js(COUNT_FINISHED)[0])
        utf8 = dict(os.environ, LC_ALL="C.UTF-8")
        # A panel holds both streams; petpeek-show gives an archive refused
        # as a whole on standard error, and what it shows on standard output.
        def show(name):
            out, err, _ = petpeek_says(self.args.petpeek_show, made, [], name, utf8)
            return (out + err).decode("utf-8")
        for name in names:
            own = [p for p in panels if p["name"] == name]
            members = [p for p in panels if p["name"].startswith(name + ": ")]
            if len(own) != 1:
                self.check(False, f"{name}: panels {[p['name'] for p in panels if p['name'].startswith(name)]}")
                continue
            panel = own[0]
            if panel["state"] == "failed":
                page = f"{name}: {panel['message']}\n"
            else:
                page = panel["stdout"] + panel["stderr"]
            for member in members:
                page += f"\n{member['name'][len(name) + 2:]}:\n"
                page += member["message"] + "\n" if member["state"] == "failed" else member["stdout"] + member["stderr"]
            wanted = show(name)
            if name in ("texts.zip", "many.zip"):
                # Nothing claimed: petpeek-show prints nothing; the page
                # lists the members and says that none is shown.
                with zipfile.ZipFile(os.path.join(made, name)) as archive:
                    wanted = "".join(f"{info.file_size:9}  {info.filename}\n" for info in archive.infolist())
                self.check(panel["message"].startswith("No member of this archive"), f"{name}: {panel['message']!r}")
            elif name == "tunes.zip":
                # 75 MiB in all: the page's 256 MiB hold the fifth too.
                wanted = wanted.replace("not shown: the members shown unpack to more than 64 MiB in all\n",
                                        show("tune1.sid"))
            elif name == "many-c64.zip":
                # 1,001 members: within the page's 10,000.
                with zipfile.ZipFile(os.path.join(made, name)) as archive:
                    wanted = "".join(f"{info.file_size:9}  {info.filename}\n" for info in archive.infolist())
                wanted += "\nhello.prg:\n" + show("hello.prg")
            self.check(page == wanted, f"{name} in the page: {page[:400]!r}, petpeek-show: {wanted[:400]!r}")
        print(f"  {len(names)} archives, {len(panels)} panels: " +
              ", ".join(f"{p['name']} {p['state']}" for p in panels if p["name"].startswith(("games.7z", "utf8"))))
        shutil.rmtree(made)


def write_zips(folder):
    """Zips made with Python's zipfile, then broken where a hostile one is."""
    read = lambda name: open(os.path.join(folder, name), "rb").read()
    made = []

    def write(name, data):
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)
        made.append(name)

    def archive(members, method=zipfile.ZIP_DEFLATED):
        buffer = io.BytesIO()
        with zipfile.ZipFile(buffer, "w", method) as out:
            for member_name, data in members:
                out.writestr(zipfile.ZipInfo(member_name), data, compress_type=method)
        return bytearray(buffer.getvalue())

    write("set.zip", archive([("WORKED.D64", read("WORKED.D64")), ("progs/", b""), ("progs/hello.prg", read("hello.prg")),
                              ("worked.prg", read("worked.prg"))]))
    # 64 MiB of zeros in about 64 KiB: the page must stop it at 16 MiB.
    bomb = io.BytesIO()
    with zipfile.ZipFile(bomb, "w") as out:
        info = zipfile.ZipInfo("zeros.prg")
        info.compress_type = zipfile.ZIP_DEFLATED
        with out.open(info, "w") as member:
            for _ in range(64):
                member.write(bytes(1024 * 1024))
    with zipfile.ZipFile(bomb, "a", zipfile.ZIP_DEFLATED) as out:
        out.writestr("small.prg", read("hello.prg"))
    write("bomb.zip", bomb.getvalue())
    names = archive([("../../escape.prg", read("hello.prg")), ("\x1b]0;PWNED\x07.prg", read("hello.prg")),
                     ("-h.prg", read("hello.prg"))])
    # A name in Latin-1 and no UTF-8 flag, as old packers wrote them.
    latin = archive([("caf_.prg", read("hello.prg"))])
    write("names.zip", replace_name(names, latin, b"caf_.prg", b"caf\xe9.prg"))
    locked = archive([("secret.prg", read("hello.prg"))], zipfile.ZIP_STORED)
    for signature, at in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
        where = locked.find(signature)
        locked[where + at] |= 1  # the encrypted flag
    write("locked.zip", bytes(locked))
    whole = archive([("worked.prg", read("worked.prg"))])
    write("cut.zip", bytes(whole[:len(whole) // 2]))
    damaged = archive([("worked.prg", read("worked.prg"))], zipfile.ZIP_STORED)
    damaged[30 + len("worked.prg") + 3] ^= 0xFF
    write("damaged.zip", bytes(damaged))
    write("crowded.zip", bytes(archive([(f"{n}.prg", b"") for n in range(10001)], zipfile.ZIP_STORED)))
    return made


def replace_name(names, latin, placeholder, name):
    """names.zip with the Latin-1 member appended: the two archives joined
    through zipfile, then the placeholder name rewritten in place."""
    buffer = io.BytesIO(bytes(names))
    with zipfile.ZipFile(buffer, "a") as out, zipfile.ZipFile(io.BytesIO(bytes(latin))) as other:
        info = other.infolist()[0]
        out.writestr(zipfile.ZipInfo(info.filename), other.read(info), compress_type=zipfile.ZIP_DEFLATED)
    joined = buffer.getvalue()
    assert len(placeholder) == len(name)
    return joined.replace(placeholder, name)
