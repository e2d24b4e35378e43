"""What the browser tests share: the files they hand the page, reading its
report panels back, and what the command-line petpeek and petpeek-show say
for the same file."""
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


def write_files(folder, write_fixtures, samples):
    """The samples and the test fixtures, side by side in one folder."""
    subprocess.run([write_fixtures, folder], check=True)
    for sample in sorted(os.listdir(samples)):
        with open(os.path.join(samples, sample), "rb") as source, \
                open(os.path.join(folder, sample), "wb") as target:
            target.write(source.read())


def petpeek_says(petpeek, folder, options, name, environment=None):
    run = subprocess.run([os.path.abspath(petpeek), *options, name], cwd=folder, capture_output=True,
                         env=environment)
    return run.stdout, run.stderr, run.returncode


def differences(panel, petpeek, petpeek_show, folder, options, name):
    """How a finished panel differs from what a UTF-8 terminal shows of
    petpeek's report for the same file and options (petpeek-show), and
    from petpeek's own error text, and from the status of the report it
    shows (petpeek-show's: a tape whose files are not all read ends with
    1, where petpeek, which shows it as code, ends with 0), if at all."""
    what = f"petpeek {' '.join(options)} {name}"
    shown, _, status = petpeek_says(petpeek_show, folder, options, name, dict(os.environ, LC_ALL="C.UTF-8"))
    _, err, _ = petpeek_says(petpeek, folder, options, name)
    found = []
    if panel["state"] != "done":
        found.append(f"{what}: state {panel['state']} ({panel['message']})")
    if panel["stdout"] != shown.decode("utf-8"):
        found.append(f"{what}: the shown report differs: {panel['stdout'][:300]!r}")
    if panel["stderr"] != err.decode("latin-1"):
        found.append(f"{what}: standard error differs: {panel['stderr']!r}")
    if panel["status"] != status:
        found.append(f"{what}: status {panel['status']}, petpeek-show gives {status}")
    return found
