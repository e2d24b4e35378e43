"""What the browser tests share: the files they hand the page, reading its
report panels back as bytes, and what the command-line petpeek says for
the same file."""
import os
import subprocess

READ_PANELS = """
return Array.from(document.querySelectorAll('#reports .panel'), (panel) => ({
  name: panel.querySelector('h2').textContent,
  state: panel.dataset.state,
  status: panel.dataset.status === undefined ? null : Number(panel.dataset.status),
  milliseconds: panel.dataset.milliseconds === undefined ? null : Number(panel.dataset.milliseconds),
  message: panel.querySelector('.message').textContent,
  stdout: panel.querySelector('.stdout').textContent,
  stderr: panel.querySelector('.stderr').textContent,
}));
"""

COUNT_FINISHED = """
const panels = document.querySelectorAll('#reports .panel');
return [panels.length, Array.from(panels).filter((panel) => panel.dataset.milliseconds).length];
"""


def as_bytes(text):
    """A panel's text back as the bytes it shows: each character is one
    Latin-1 byte, so any other character is a fault of the page."""
    codes = [ord(c) for c in text]
    return bytes(codes) if all(code < 256 for code in codes) else None


def write_files(folder, write_fixtures, samples):
    """The samples and the test fixtures, side by side in one folder."""
    subprocess.run([write_fixtures, folder], check=True)
    for sample in sorted(os.listdir(samples)):
        with open(os.path.join(samples, sample), "rb") as source, \
                open(os.path.join(folder, sample), "wb") as target:
            target.write(source.read())


def petpeek_says(petpeek, folder, options, name):
    run = subprocess.run([os.path.abspath(petpeek), *options, name], cwd=folder, capture_output=True)
    return run.stdout, run.stderr, run.returncode


def differences(panel, petpeek, folder, options):
    """How a finished panel differs from petpeek's own output, if at all."""
    what = f"petpeek {' '.join(options)} {panel['name']}"
    out, err, status = petpeek_says(petpeek, folder, options, panel["name"])
    found = []
    if panel["state"] != "done":
        found.append(f"{what}: state {panel['state']} ({panel['message']})")
    if as_bytes(panel["stdout"]) != out:
        found.append(f"{what}: standard output differs")
    if as_bytes(panel["stderr"]) != err:
        found.append(f"{what}: standard error differs: {panel['stderr']!r}")
    if panel["status"] != status:
        found.append(f"{what}: status {panel['status']}, petpeek gives {status}")
    return found
