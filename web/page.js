// The page's side of petpeek in the browser: it collects the chosen files,
// folders and archive members, runs petpeek for each in workers of their own,
// several at once, and shows each report whole, in the display form.
'use strict';

// Larger files are not read at all: the page holds a file twice while it
// runs (once here, once inside petpeek), and more would not fit a phone.
const FILE_LIMIT = 256 * 1024 * 1024;
// Files run side by side in workers, one for each core, but no more than
// six: this thread takes in every report, and six workers already keep it
// busy. More would only add memory that the browser holds on to for a
// while after they end (some 4 MB each).
const POOL_SIZE = Math.max(1, Math.min(navigator.hardwareConcurrency || 2, 6));

const engine = URL.createObjectURL(
  new Blob([document.getElementById('petpeek-engine').textContent], { type: 'text/javascript' }));
// Compiled once; every run instantiates it afresh in a worker of its own.
const compiled = WebAssembly.compile(
  Uint8Array.from(atob(document.getElementById('petpeek-wasm').textContent), (c) => c.charCodeAt(0)));
const filesInput = document.getElementById('files');
const folderInput = document.getElementById('folder');
const addressInput = document.getElementById('address');
const lowerUpperInput = document.getElementById('lower-upper');
const reports = document.getElementById('reports');
const notice = document.getElementById('notice');
const chosenNav = document.getElementById('chosen');
const fileList = document.getElementById('file-list');
const filterInput = document.getElementById('filter');
const filterCount = document.getElementById('filter-count');
const saveAllButton = document.getElementById('save-all');
const runBox = document.getElementById('run');
const progressBar = document.getElementById('progress-bar');
const progressText = document.getElementById('progress');
const panelTemplate = document.getElementById('panel');

// Every file, folder member and archive member shown, in the order chosen;
// an archive's own panel shows its member list.
let entries = [];
let nextId = 1;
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

function mebibytes(size) {
  return (size / (1024 * 1024)).toFixed(1) + ' MiB';
}

// The report's bytes as Latin-1 text: one character per byte, its code the
// byte's value; Copy hands on exactly that.
function latin1(buffer) {
  const bytes = new Uint8Array(buffer);
  let text = '';
  for (let start = 0; start < bytes.length; start += 0x8000)
    text += String.fromCharCode.apply(null, bytes.subarray(start, start + 0x8000));
  return text;
}

const utf8 = new TextDecoder('utf-8');

// What the page takes from the engine (web/worker.js's pageFacts): the
// display form that petpeek gives stored bytes on a UTF-8 terminal (control
// pictures for C0 and DEL, U+FFFD for C1, Latin-1 for the rest), through
// which names reach the screen too; the names of the claims, which of them
// are archives; and the longest report that the page shows (shown_bytes of
// page_archive_limits): a longer one ends its run, since no C64 file comes
// near it (a whole disk disassembled is under 5 MiB) and a page holding
// more would crawl.
let displayTable = null;
let facts = null;
const factsReady = inWorker({ job: 'facts' }, [], () => {}, () => true).then((data) => {
  facts = data.facts;
  displayTable = facts.table.map((code) => String.fromCodePoint(code));
});

// Whether the claim is of an archive of members (is_archive_claim), whose
// own panel lists them; and whether the engine opens a file of the claim
// at all: an archive, or one gzipped C64 file.
function isArchiveClaim(claim) {
  return facts.archiveClaims.includes(claim);
}

function isOpened(claim) {
  return isArchiveClaim(claim) || claim === 'gzip';
}

function shownText(text) {
  let out = '';
  for (const character of text) {
    const code = character.codePointAt(0);
    out += code < 256 ? displayTable[code] : character;
  }
  return out;
}

function shownBytes(bytes) {
  let out = '';
  for (const byte of bytes) out += displayTable[byte];
  return out;
}

function commandOptions() {
  const mode = document.querySelector('input[name="mode"]:checked').value;
  if (mode === 'force') return ['-f'];
  if (mode === 'address') return ['-a', addressInput.value];
  return [];
}

// A name that starts with "-" is handed on as ./NAME, so that petpeek can
// never take it for an option; any other name goes as it is, since
// detection reads its last characters within the first 255.
function argumentFor(name) {
  return name.startsWith('-') ? './' + name : name;
}

// The words of the shown commands as the engine quotes them (shell_word,
// which puts ./ before a leading dash), each file name and option value
// asked for once: bare when no shell treats a character of it specially,
// else in single quotes, and where a byte would not show as itself (a
// newline, an escape) in the $'...' quotes of bash and zsh, which POSIX sh
// lacks, as the panel then says.
const shellWords = new Map();

function wordKey(text, optionValue) {
  return (optionValue ? 'value:' : 'name:') + text;
}

// The claims of the names, in their order, and the shell words of the
// names and values, kept; null when the worker failed.
async function askNames(names, values = []) {
  const answer = await inWorker({ job: 'names', names, values }, [], () => {}, () => true);
  if (answer.kind !== 'names') return null;
  names.forEach((name, at) => shellWords.set(wordKey(name, false), answer.words[at]));
  values.forEach((value, at) => shellWords.set(wordKey(value, true), answer.valueWords[at]));
  return answer;
}

// The option values that a command of the current mode holds.
function optionValues() {
  return commandOptions().slice(1);
}

// Starting a worker costs the page several milliseconds, more than most
// files take, so a worker serves file after file, each in a new instance
// of the module, as long as its runs stay small; one that has held a
// large file or report, failed or was cancelled is ended, so that its
// memory goes back. A worker is handed its next file before it is done
// with the last, so that it never waits for the page to take a report.
const workers = new Set();
const JOBS_PER_WORKER = 2;
const SMALL_RUN = 4 * 1024 * 1024;
// The memories of a worker's earlier instances go only when its garbage
// is collected, so a worker is also ended after this many files.
const RUNS_PER_WORKER = 32;
let nextJob = 1;

function startWorker(module) {
  const worker = new Worker(engine);
  Object.assign(worker, { jobs: new Map(), runs: 0, retired: false });
  worker.onmessage = ({ data }) => {
    const finish = worker.jobs.get(data.id);
    if (finish) finish(data);
  };
  worker.onerror = (event) => {
    event.preventDefault();
    endWorker(worker, { kind: 'failed', message: event.message || 'the worker stopped' });
  };
  worker.postMessage({ module });
  workers.add(worker);
  return worker;
}

// Ends the worker; a job it still held gets the result given, by default
// that it should simply run again elsewhere.
function endWorker(worker, result = { kind: 'ended' }) {
  if (!workers.delete(worker)) return;
  worker.terminate();
  for (const finish of Array.from(worker.jobs.values())) finish(result);
}

// An idle worker, else a new one while the pool has room, else the least
// busy; a job that runs alone (an archive) always gets a worker of its own.
function takeWorker(module, alone) {
  let best = null;
  for (const worker of workers) {
    if (!worker.retired && worker.jobs.size < JOBS_PER_WORKER && (!best || worker.jobs.size < best.jobs.size))
      best = worker;
  }
  if (!alone && best && !best.jobs.size) return best;
  const active = Array.from(workers).filter((worker) => !worker.retired).length;
  if (alone || !best || active < POOL_SIZE) return startWorker(module);
  return best;
}

// Runs one job in a worker; resolves with what the worker reports, or with
// the reason it could not finish ('ended' when another job ended the
// worker first).
async function inWorker(message, transfer, onCancel, keep = () => false, alone = false) {
  const worker = takeWorker(await compiled, alone);
  const id = nextJob++;
  worker.runs++;
  if (alone || worker.runs >= RUNS_PER_WORKER) worker.retired = true;
  return new Promise((resolve) => {
    const finish = (result, reuse) => {
      if (!worker.jobs.delete(id)) return;
      resolve(result);
      if (!reuse || (worker.retired && !worker.jobs.size)) endWorker(worker);
    };
    worker.jobs.set(id, (data) => finish(data, keep(data)));
    onCancel((result) => finish(result, false));
    worker.postMessage({ ...message, id }, transfer);
  });
}

function setState(entry, state, text) {
  entry.state = state;
  entry.panel.dataset.state = state;
  entry.panel.querySelector('.state').textContent = text;
  entry.item.querySelector('.status').textContent = text;
}

function setKind(entry, kind) {
  entry.kind = kind;
  entry.item.querySelector('.kind').textContent = kind;
  applyFilter(entry);
}

// A panel and a line in the file list for one file; its run is queued.
function addEntry(entry) {
  entry.id = 'report-' + nextId++;
  const panel = panelTemplate.content.firstElementChild.cloneNode(true);
  panel.id = entry.id;
  const heading = panel.querySelector('h2');
  heading.id = entry.id + '-name';
  heading.textContent = entry.label;
  panel.setAttribute('aria-labelledby', heading.id);
  const [copy, save] = panel.querySelectorAll('button');
  copy.setAttribute('aria-label', `Copy the report of ${entry.label}`);
  save.setAttribute('aria-label', `Save the report of ${entry.label}`);
  entry.panel = panel;

  const item = document.createElement('li');
  const link = document.createElement('a');
  link.href = '#' + entry.id;
  link.textContent = entry.label;
  link.tabIndex = entries.length ? -1 : 0;
  const kind = document.createElement('span');
  kind.className = 'kind';
  const status = document.createElement('span');
  status.className = 'status';
  item.append(link, ' ', kind, ' ', status);
  // The file's own number, whatever the filter hides above it.
  item.value = entries.length + 1;
  entry.item = item;
  entry.kind = '';

  entries.push(entry);
  fileList.append(item);
  reports.append(panel);
  chosenNav.hidden = false;
  document.body.classList.add('has-files');
  applyFilter(entry);
  prepare(entry);
}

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

// The command that gives the panel's report: an archive's panel shows
// what petpeek-show prints first for it. Words that the engine has not
// quoted yet are asked for, and the command shown once they come.
function showCommand(entry) {
  const archive = entry.archiveKind && !entry.member;
  const options = archive ? [] : entry.options;
  const words = [[entry.runName, false], ...options.slice(1).map((value) => [value, true])];
  if (!words.every(([text, optionValue]) => shellWords.has(wordKey(text, optionValue)))) {
    const asked = entry.options;
    askNames([entry.runName], options.slice(1)).then((answer) => {
      if (answer && entry.options === asked) showCommand(entry);
    });
    return;
  }
  const name = shellWords.get(wordKey(entry.runName, false));
  const command = archive ? ['petpeek-show'] : ['petpeek', ...options.slice(0, 1),
    ...options.slice(1).map((value) => shellWords.get(wordKey(value, true)))];
  entry.panel.querySelector('.command').textContent = [...command, name].join(' ');
  entry.panel.querySelector('.command-note').textContent = name.startsWith("$'")
    ? 'This runs in bash and zsh; for POSIX sh the file needs a name of printable characters only.' : '';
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
      return inWorker({ name: argumentFor(entry.runName), bytes: given, options: entry.options,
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

// While files run, what they change on the page is applied ten times a
// second, not as each one ends: laying out and painting the page for
// every file would keep this thread from handing out the next ones. The
// last changes are applied the moment the run ends.
const changes = [];
let changeTimer = 0;

function later(change) {
  changes.push(change);
  if (!changeTimer) changeTimer = setTimeout(applyChanges, 100);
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

// What petpeek's error text means, in plain words, beside it.
function explanation(result) {
  const said = latin1(result.stderr);
  if (said.startsWith('strtol:'))
    return 'The address is not a number: petpeek takes decimal, hexadecimal after 0x, or octal after a leading 0.';
  if (said.startsWith('fopen():')) return 'Not found: petpeek could not open this file.';
  if (said.startsWith('fread():') && !result.size) return 'The file is empty: petpeek has nothing to show.';
  return 'petpeek could not read this file.';
}

function finishEntry(entry, result, started) {
  const panel = entry.panel;
  const message = panel.querySelector('.message');
  setResult(entry, result);
  if (result.kind === 'cancelled') {
    setState(entry, 'cancelled', 'cancelled');
    message.textContent = 'Cancelled: petpeek did not run on this file.';
  } else if (result.kind !== 'done') {
    setState(entry, 'failed', 'not shown');
    message.textContent = {
      'too-large': `This file (${mebibytes(result.size)}) is larger than the page can hold in memory ` +
        `(${mebibytes(FILE_LIMIT)}); petpeek on the command line shows it.`,
      'too-long': `The report is longer than the page can show (over ${mebibytes(facts.shownBytes)}); ` +
        'petpeek on the command line prints it whole.',
      'refused': entry.error,
    }[result.kind] || `petpeek could not run in this browser: ${result.message}`;
  } else {
    setKind(entry, result.fileKind === 'unread' ? 'not read' : result.fileKind);
    if (result.unreadable) {
      message.textContent = 'Not found: the browser could not read this file; it may have been moved or ' +
        'deleted since it was chosen.';
    }
    else if (entry.listing && !entry.claimed)
      message.textContent = 'No member of this archive has the name of a C64 file, so none is shown.';
    else if (!result.stdout.byteLength && !result.stderr.byteLength)
      message.textContent = `petpeek printed nothing for this file (exit status ${result.status}).`;
    else if (result.status) message.textContent = explanation(result);
    panel.dataset.status = String(result.status);
    setState(entry, 'done', result.status ? `exit status ${result.status}, error` : `exit status ${result.status}`);
    // What the panel shows is the display form; Copy hands on that text,
    // in which no byte can act on a terminal it is pasted into.
    const shownOut = result.shown ? utf8.decode(result.shown) : latin1(result.stdout);
    const shownErr = latin1(result.stderr);
    showText(panel.querySelector('.stdout'), shownOut);
    panel.querySelector('.stderr').textContent = shownErr;
    const [copy, save] = panel.querySelectorAll('button');
    copy.disabled = save.disabled = false;
    copy.onclick = () => copyText(entry, shownOut + shownErr);
    save.onclick = () => saveBlob(reportBlob(entry), baseName(entry.saveName));
  }
  panel.dataset.milliseconds = String(Math.round(performance.now() - started));
}

function reportBlob(entry) {
  return new Blob([entry.result.stdout, entry.result.stderr], { type: 'text/plain' });
}

function baseName(path) {
  return path.slice(path.lastIndexOf('/') + 1);
}

// Once nothing is left to run, the workers of the run go, with the memory
// of every instance they made, and one fresh worker waits for the next.
function idle() {
  for (const worker of Array.from(workers)) if (!worker.jobs.size) endWorker(worker);
  compiled.then((module) => {
    if (!Array.from(workers).some((worker) => !worker.retired)) startWorker(module);
  });
  showProgress();
  countShown();
  if (!adding) announce();
}

// The polite announcement at the end of a run, for those who cannot see
// the panels fill.
function announce() {
  const done = entries.filter((entry) => entry.result);
  if (!done.length) return;
  const cancelled = done.filter((entry) => entry.result.kind === 'cancelled').length;
  const ready = done.length - cancelled;
  const errors = done.filter((entry) => entry.result.kind !== 'done' && entry.result.kind !== 'cancelled'
    || entry.result.status).length;
  notice.textContent = `${ready} report${ready === 1 ? '' : 's'} ready, ${errors} error${errors === 1 ? '' : 's'}` +
    (cancelled ? `, ${cancelled} cancelled` : '');
}

// A long report goes in blocks of lines that the browser lays out only when
// they scroll into view, so that even a whole disk's disassembly appears
// at once and scrolls freely. Every block is as wide as the longest line,
// so that the report scrolls sideways and nothing is cut off.
const LINES_PER_BLOCK = 256;

function showText(pre, text) {
  const blocks = document.createDocumentFragment();
  let widest = 0;
  let start = 0;
  while (start < text.length) {
    let end = start;
    let lines = 0;
    while (lines < LINES_PER_BLOCK && end < text.length) {
      const newline = text.indexOf('\n', end);
      const next = newline < 0 ? text.length : newline + 1;
      widest = Math.max(widest, next - end);
      end = next;
      lines++;
    }
    const block = document.createElement('span');
    block.className = 'block';
    block.textContent = text.slice(start, end);
    if (lines < LINES_PER_BLOCK) block.style.containIntrinsicSize = `auto ${lines * 1.35}em`;
    blocks.append(block);
    start = end;
  }
  pre.style.setProperty('--columns', String(widest));
  pre.replaceChildren(blocks);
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
  for (const worker of Array.from(workers)) endWorker(worker);
  for (const entry of entries) if (!entry.result) finishEntry(entry, { kind: 'cancelled' }, performance.now());
  idle();
}

async function copyText(entry, text) {
  try {
    await navigator.clipboard.writeText(text);
  } catch (error) {
    const area = document.createElement('textarea');
    area.value = text;
    entry.panel.append(area);
    area.select();
    document.execCommand('copy');
    area.remove();
  }
  notice.textContent = `Copied the report of ${entry.label}.`;
}

function saveBlob(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// Save all: one zip, stored without compression, holding each report that
// the filter shows under its path, each byte for byte what its panel's
// Save gives; the engine writes it, with libarchive.
async function saveAll() {
  const files = [];
  const taken = new Set();
  for (const entry of entries.filter(matches)) {
    if (!entry.result || entry.result.kind !== 'done') continue;
    let name = entry.saveName;
    for (let n = 2; taken.has(name); n++) name = entry.saveName.replace(/\.txt$/, ` (${n}).txt`);
    taken.add(name);
    files.push({ path: name, bytes: await reportBlob(entry).arrayBuffer() });
  }
  const saved = await inWorker({ job: 'save', files, when: Math.floor(Date.now() / 1000) },
    files.map((file) => file.bytes), () => {}, () => false, true);
  if (saved.kind !== 'saved') {
    notice.textContent = `Save all failed: ${saved.message || 'the worker stopped'}.`;
    return;
  }
  saveBlob(new Blob([saved.zip], { type: 'application/zip' }), 'petpeek-reports.zip');
}

// A path inside the saved archive: no empty, "." or ".." parts, so that
// unpacking it can never write outside its folder.
function safePath(path) {
  return path.split('/').filter((part) => part && part !== '.' && part !== '..').join('/') || 'unnamed';
}

// The files of one choice or drop, in order; each archive (a zip, 7z or
// tar) and each gzipped C64 file, by the engine's claim of its name, is
// opened in a worker, and its members follow its own panel.
async function addFiles(files) {
  await factsReady;
  stopped = false;
  adding++;
  showProgress();
  const mine = session;
  let added = 0;
  const asked = files.length ? await askNames(files.map(({ file }) => file.name), optionValues()) : null;
  if (mine !== session) return;
  const claims = asked ? asked.claims : [];
  try {
    for (const [at, { file, path }] of files.entries()) {
      // Hundreds of files go in a hundred at a time, so that the page keeps
      // answering while they are added.
      if (++added % 100 === 0) {
        await new Promise((resolve) => setTimeout(resolve));
        if (mine !== session) return;
      }
      if (isOpened(claims[at])) await addArchive(file, path, claims[at]);
      // A chosen file's size is not asked for (see readChosen).
      else addEntry({ file, runName: file.name, label: shownText(path),
        saveName: safePath(shownText(path)) + '.txt' });
    }
  } finally {
    adding--;
  }
  if (mine === session && !running.size && !queue.length) idle();
}

// A member's name as a string for its run: UTF-8 where it is, else one
// character a byte.
function nameText(bytes) {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch (error) {
    return latin1(bytes);
  }
}

async function addArchive(file, path, claim) {
  const mine = session;
  const label = shownText(path);
  const own = { archiveKind: claim, size: 0, runName: file.name, label, saveName: safePath(label) + '.txt' };
  let opened;
  if (file.size > FILE_LIMIT) {
    opened = { error: `This file (${mebibytes(file.size)}) is larger than the page can hold in memory.` };
  } else {
    let bytes = null;
    try {
      bytes = await file.arrayBuffer();
    } catch (error) {
      opened = { error: 'The browser could not read this file.' };
    }
    if (bytes && stopped) opened = { kind: 'ended' };
    else if (bytes) {
      opened = await inWorker({ job: 'archive', name: file.name, bytes }, [bytes], () => {}, () => false, true);
    }
    if (opened.kind === 'failed') opened = { error: `The archive could not be opened: ${opened.message}` };
  }
  const members = opened.members || [];
  const runNames = members.map((member) => baseName(nameText(member.name)));
  if (members.length) await askNames(runNames, optionValues());
  if (mine !== session) return;
  // Cancel ended the worker that was opening it.
  if (opened.kind === 'ended') addEntry({ ...own, unopened: true });
  // The refusal of the whole file is the table's message under its name;
  // a gzipped file is its one member, an archive shows its list first.
  if (opened.error || opened.refusal) addEntry({ ...own, error: opened.error || opened.refusal });
  else if (opened.kind === 'archive' && isArchiveClaim(claim)) {
    addEntry({ ...own, listing: opened.list, claimed: opened.members.length });
  }
  let added = 0;
  coming += members.length;
  for (const member of members) {
    // Thousands of members go in a few hundred at a time, so that the page
    // keeps answering while they are added.
    if (++added % 200 === 0) {
      await new Promise((resolve) => setTimeout(resolve));
      if (mine !== session) return;
    }
    coming--;
    const runName = runNames[added - 1];
    const shownLabel = isArchiveClaim(claim) ? `${label}: ${member.shown}` : label;
    const entry = { member: true, archiveKind: claim, size: member.bytes.length, runName, label: shownLabel,
      saveName: safePath(isArchiveClaim(claim) ? `${label}/${member.shown}` : label) + '.txt',
      bytes: member.refusal ? null : member.bytes, error: member.refusal };
    if (!entry.error && (!runName || runName === '.' || runName === '..' || runName.includes('\0')))
      entry.error = 'This member has no name that a file can have, so petpeek cannot be run on it.';
    addEntry(entry);
  }
}

// Runs every entry again, as the changed mode asks, once the engine has
// quoted the option's value for the commands.
async function rerunAll() {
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

// The filter narrows the list and the panels to the names and kinds that
// hold what is typed, in any case.
function matches(entry) {
  const wanted = filterInput.value.trim().toLowerCase();
  return !wanted || entry.label.toLowerCase().includes(wanted) || entry.kind.toLowerCase().includes(wanted);
}

function applyFilter(entry) {
  const shown = matches(entry);
  entry.panel.hidden = !shown;
  entry.item.hidden = !shown;
}

// "N of M shown" while the filter holds anything; Save all then saves the
// shown reports, and says so.
function countShown() {
  const shown = entries.filter(matches).length;
  const counted = filterInput.value.trim() ? `${shown.toLocaleString('en-US')} of ` +
    `${entries.length.toLocaleString('en-US')} shown` : '';
  if (filterCount.textContent !== counted) filterCount.textContent = counted;
  saveAllButton.textContent = counted ? `Save the ${shown.toLocaleString('en-US')} shown` : 'Save all';
}

filterInput.addEventListener('input', () => {
  countShown();
  for (const entry of entries) applyFilter(entry);
  const first = entries.find((entry) => !entry.item.hidden);
  if (first) rove(first.item.querySelector('a'), false);
});

// The file list is one stop for Tab: the arrow keys move within it, a
// page at a time with Page Up and Page Down, so file 250 is a few keys away.
function rove(link, focus) {
  for (const other of fileList.querySelectorAll('a[tabindex="0"]')) other.tabIndex = -1;
  link.tabIndex = 0;
  if (focus) link.focus();
}

fileList.addEventListener('keydown', (event) => {
  const links = Array.from(fileList.querySelectorAll('li:not([hidden]) a'));
  const at = links.indexOf(document.activeElement);
  if (at < 0) return;
  const step = { ArrowDown: 1, ArrowUp: -1, PageDown: 10, PageUp: -10, Home: -Infinity, End: Infinity }[event.key];
  if (step === undefined) return;
  event.preventDefault();
  rove(links[Math.max(0, Math.min(links.length - 1, at + step))], true);
});

fileList.addEventListener('click', (event) => {
  const link = event.target.closest('a');
  if (!link) return;
  event.preventDefault();
  rove(link, false);
  const panel = document.getElementById(link.hash.slice(1));
  panel.scrollIntoView();
  panel.querySelector('h2').focus();
});

function fromInput(input) {
  return Array.from(input.files, (file) => ({ file, path: file.webkitRelativePath || file.name }))
    .sort((a, b) => (input === folderInput ? (a.path < b.path ? -1 : a.path > b.path ? 1 : 0) : 0));
}

filesInput.addEventListener('change', () => addFiles(fromInput(filesInput)));
folderInput.addEventListener('change', () => addFiles(fromInput(folderInput)));
document.getElementById('clear').addEventListener('click', clearAll);
document.getElementById('cancel').addEventListener('click', cancelRun);
saveAllButton.addEventListener('click', saveAll);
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

// A dropped folder gives every file in it and in its subfolders, by path.
function readFolder(folder, into) {
  const reader = folder.createReader();
  return new Promise((resolve) => {
    const more = () => reader.readEntries(async (batch) => {
      if (!batch.length) return resolve();
      for (const child of batch) {
        if (child.isDirectory) await readFolder(child, into);
        else await new Promise((done) => child.file(
          (file) => { into.push({ file, path: child.fullPath.replace(/^\//, '') }); done(); }, () => done()));
      }
      more();
    }, () => resolve());
    more();
  });
}

const drop = document.getElementById('drop');
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  drop.classList.add('over');
});
document.addEventListener('dragleave', () => drop.classList.remove('over'));
document.addEventListener('drop', async (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  // The drop's items can be read only now, before the first await.
  const dropped = Array.from(event.dataTransfer.items || [], (item) => ({
    entry: item.webkitGetAsEntry ? item.webkitGetAsEntry() : null, file: item.getAsFile() }))
    .filter((item) => item.file || item.entry);
  const found = [];
  for (const { entry, file } of dropped) {
    if (entry && entry.isDirectory) {
      const inside = [];
      await readFolder(entry, inside);
      inside.sort((a, b) => (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));
      found.push(...inside);
    } else if (file) {
      found.push({ file, path: file.name });
    }
  }
  addFiles(found);
});

// Served over http(s), the page has a service worker (petpeek-sw.js beside
// it, which must match the release's file name) keep it for offline use,
// and tells it the address it was served under. From disk nothing is asked.
// The inline manifest cannot know that address, which an installed app
// starts at, so it is named in it here.
if (/^https?:$/.test(location.protocol)) {
  const link = document.querySelector('link[rel="manifest"]');
  const [kind, data] = link.href.split(',');
  const manifest = JSON.parse(decodeURIComponent(data));
  manifest.start_url = manifest.id = location.href.replace(/[?#].*/, '');
  manifest.scope = new URL('.', manifest.start_url).href;
  link.href = kind + ',' + encodeURIComponent(JSON.stringify(manifest));
}
if (/^https?:$/.test(location.protocol) && 'serviceWorker' in navigator) {
  navigator.serviceWorker.register('petpeek-sw.js').then(() => navigator.serviceWorker.ready)
    .then((registration) => registration.active.postMessage({ keep: location.href.replace(/#.*/, '') }), () => {});
}
