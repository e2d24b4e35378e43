// The runs: each chosen file queued, run in the pool and its result laid
// out in batches; the progress while they go, Cancel, a new mode and Clear.

// A new run (a changed mode, Cancel, Clear) makes the old one's results
// stale; Clear also ends the adding of files still being opened.
let generation = 0;
let session = 0;
const queue = [];
const running = new Map(); // each run -> the function that ends its worker
let adding = 0; // archives still being opened
let coming = 0; // members of opened archives not yet added
let finished = 0; // entries with a result

// After Cancel, what is still added is marked cancelled instead of run,
// until files are chosen again or the mode changes.
let stopped = false;

// Puts the entry's panel back to waiting and queues its run.
function prepare(entry) {
  const panel = entry.panel;
  const options = commandOptions();
  entry.options = options;
  setResult(entry, null);
  showCommand(entry);
  panel.querySelector('.message').textContent = '';
  panel.querySelector('.stdout').replaceChildren();
  panel.querySelector('.stderr').textContent = '';
  showDiskFiles(entry, null);
  delete panel.dataset.status;
  delete panel.dataset.milliseconds;
  for (const button of panel.querySelectorAll('button')) button.disabled = true;
  if (entry.error) {
    entry.generation = generation;
    setKind(entry, entry.member ? `${entry.archiveKind} member` : entry.archiveKind);
    finishEntry(entry, { kind: 'refused' }, performance.now());
    return;
  }
  if (entry.listing) {
    entry.generation = generation;
    finishEntry(entry, { kind: 'done', fileKind: entry.archiveKind, status: 0, stdout: entry.listing,
      stderr: new ArrayBuffer(0), shown: entry.listing, size: entry.listing.byteLength }, performance.now());
    return;
  }
  if (stopped || entry.unopened) {
    if (entry.unopened) setKind(entry, entry.archiveKind);
    finishEntry(entry, { kind: 'cancelled' }, performance.now());
    return;
  }
  setState(entry, 'waiting', 'waiting');
  entry.generation = generation;
  queue.push(entry);
  pump();
  showProgress();
}

function setResult(entry, result) {
  finished += Boolean(result) - Boolean(entry.result);
  entry.result = result;
}

function pump() {
  while (running.size < POOL_SIZE * JOBS_PER_WORKER && queue.length) {
    const job = { entry: queue.shift() };
    running.set(job, null);
    work(job).finally(() => {
      running.delete(job);
      pump();
      if (!running.size && !queue.length) {
        applyChanges();
        idle();
      }
    });
  }
}

async function work(job) {
  const entry = job.entry;
  const mine = entry.generation;
  const started = performance.now();
  later(() => {
    if (mine === generation && !entry.result) setState(entry, 'running', 'running');
  });
  let result;
  if (entry.size > FILE_LIMIT) {
    result = { kind: 'too-large', size: entry.size };
  } else {
    // An archive member's bytes go as a copy, since the worker takes what it
    // is given.
    const runIt = async () => {
      let given = entry.bytes ? entry.bytes.slice().buffer : null;
      if (!entry.bytes) {
        const read = await readChosen(entry.file);
        if (mine !== generation) return { kind: 'cancelled' };
        if (read.tooLarge) return { kind: 'too-large', size: entry.file.size };
        given = read.bytes;
      }
      // A file of a disk or a tape runs as petpeek-show --entry N on the disk.
      const asked = entry.diskEntry ? { job: 'disk-file', entry: entry.diskEntry, shownName: entry.shownName } : {};
      return inWorker({ ...asked, name: argumentFor(entry.runName), bytes: given, options: entry.options,
        lowerUpper: lowerUpperInput.checked },
        given ? [given] : [], (cancel) => {
          if (running.has(job)) running.set(job, cancel);
        }, (done) => done.kind === 'done' && done.size + done.stdout.byteLength + done.stderr.byteLength < SMALL_RUN);
    };
    // A run whose worker another job ended goes again; a worker that
    // failed gets one more try in a new one.
    const attempt = async () => {
      let tried;
      do tried = await runIt();
      while (tried.kind === 'ended' && mine === generation);
      return tried;
    };
    result = await attempt();
    if (result.kind === 'failed' && mine === generation) result = await attempt();
  }
  if (mine !== generation) return;
  later(() => {
    if (mine === generation) finishEntry(entry, result, started);
  });
}

// A chosen file's bytes, or null when the browser cannot read it. They are
// read as a stream, whose size is asked for only past 16 MiB: asking waits
// on the browser, file by file, and so does handing a worker the file.
const SIZE_ASKED = 16 * 1024 * 1024;

async function readChosen(file) {
  const chunks = [];
  let length = 0;
  try {
    const reader = file.stream().getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      const asked = length <= SIZE_ASKED && length + value.length > SIZE_ASKED;
      length += value.length;
      if (length > FILE_LIMIT || (asked && file.size > FILE_LIMIT)) {
        reader.cancel();
        return { tooLarge: true };
      }
      chunks.push(value);
    }
  } catch (error) {
    return { bytes: null };
  }
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return { bytes: bytes.buffer };
}

// While files run, what they change on the page is applied four times a
// second, not as each one ends: laying out and painting the page, which
// every batch costs this thread some milliseconds whatever its size,
// would keep it from handing out the next files (300 small files took a
// fifth longer with ten batches a second). The last changes are applied
// the moment the run ends.
const CHANGES_EVERY = 250;
const changes = [];
let changeTimer = 0;

function later(change) {
  changes.push(change);
  if (!changeTimer) changeTimer = setTimeout(applyChanges, CHANGES_EVERY);
}

function applyChanges() {
  clearTimeout(changeTimer);
  changeTimer = 0;
  for (const change of changes.splice(0)) change();
  showProgress();
  if (filterInput.value) countShown();
}

// While a run goes, "N of M done" and a bar. The bar follows every change;
// the words, which a screen reader speaks, change at most once a second.
const PROGRESS_SPOKEN = 1000;

let progressSpokenAt = -Infinity;

let progressTimer = 0;

function busy() {
  return running.size > 0 || queue.length > 0 || adding > 0;
}

function showProgress() {
  if (!busy()) {
    // Focus on Cancel, as the box goes, moves to the file list; the next
    // run's first words are spoken at once.
    if (runBox.contains(document.activeElement)) {
      const stop = fileList.querySelector('a[tabindex="0"]');
      if (stop) stop.focus();
    }
    runBox.hidden = true;
    progressText.textContent = '';
    progressSpokenAt = -Infinity;
    clearTimeout(progressTimer);
    progressTimer = 0;
    return;
  }
  const total = entries.length + coming;
  runBox.hidden = false;
  progressBar.max = Math.max(total, 1);
  progressBar.value = finished;
  const now = performance.now();
  if (now - progressSpokenAt >= PROGRESS_SPOKEN) {
    progressSpokenAt = now;
    progressText.textContent = total ? `${finished.toLocaleString('en-US')} of ${total.toLocaleString('en-US')} done`
      : 'Opening the chosen files';
  } else if (!progressTimer) {
    progressTimer = setTimeout(() => {
      progressTimer = 0;
      showProgress();
    }, PROGRESS_SPOKEN - (now - progressSpokenAt));
  }
}

// Once nothing is left to run, the pool rests, and the run's end is told.
function idle() {
  restPool();
  showProgress();
  countShown();
  if (!adding) announce();
}

// Cancel: the reports made so far stay, every other file is marked
// cancelled, and the workers end, with whatever they were doing.
function cancelRun() {
  applyChanges();
  generation++;
  stopped = true;
  queue.length = 0;
  for (const cancel of running.values()) if (cancel) cancel({ kind: 'cancelled' });
  running.clear();
  endWorkers();
  for (const entry of entries) if (!entry.result) finishEntry(entry, { kind: 'cancelled' }, performance.now());
  idle();
}

// Runs every entry again, as the changed mode asks, once the engine has
// quoted the option's value for the commands.
async function rerunAll() {
  // From the change on, every report is of the old mode: each panel says
  // it waits, and no run of the old mode that ends meanwhile is shown.
  generation++;
  for (const entry of entries) {
    delete entry.panel.dataset.milliseconds;
    setState(entry, 'waiting', 'waiting');
  }
  await askNames([], optionValues());
  generation++;
  stopped = false;
  queue.length = 0;
  for (const cancel of running.values()) if (cancel) cancel({ kind: 'cancelled' });
  running.clear();
  notice.textContent = '';
  for (const entry of entries) prepare(entry);
}

function clearAll() {
  generation++;
  session++;
  stopped = false;
  coming = finished = 0;
  queue.length = 0;
  for (const cancel of running.values()) if (cancel) cancel({ kind: 'cancelled' });
  running.clear();
  entries = [];
  fileList.replaceChildren();
  reports.replaceChildren();
  chosenNav.hidden = true;
  document.body.classList.remove('has-files');
  showProgress();
  countShown();
  notice.textContent = 'Cleared the reports.';
  filesInput.value = '';
  folderInput.value = '';
}

document.getElementById('clear').addEventListener('click', clearAll);

document.getElementById('cancel').addEventListener('click', cancelRun);

for (const radio of document.querySelectorAll('input[name="mode"]')) {
  radio.addEventListener('change', () => {
    addressInput.disabled = commandOptions()[0] !== '-a';
    rerunAll();
  });
}

addressInput.addEventListener('change', rerunAll);

// The C64's other character set, lower and upper case, for the shown form.
lowerUpperInput.addEventListener('change', rerunAll);

document.getElementById('controls').addEventListener('submit', (event) => {
  event.preventDefault();
  rerunAll();
});
