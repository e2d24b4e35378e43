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

// Puts the entry's panel back to waiting and queues its run; onDemand for
// an archive's member that the user asked for, past what the page holds
// of the archive's reports.
function prepare(entry, onDemand = false) {
  const panel = entry.panel;
  const options = commandOptions();
  entry.options = options;
  entry.onDemand = onDemand;
  setResult(entry, null);
  showCommand(entry);
  clearReport(entry);
  delete panel.dataset.milliseconds;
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
  if ((stopped && !onDemand) || entry.unopened) {
    if (entry.unopened) setKind(entry, entry.archiveKind);
    finishEntry(entry, { kind: 'cancelled' }, performance.now());
    return;
  }
  if (entry.group && !onDemand && groupState(entry.group).spent) {
    finishEntry(entry, { kind: 'not-run' }, performance.now());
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

// The bytes of the archives' members that run, together: past them, the
// next member waits for one to end (one always runs), so that a worker
// for each core never holds that many members' reports at once.
let membersRunning = 0;

function pump() {
  for (;;) {
    const room = running.size < POOL_SIZE * JOBS_PER_WORKER;
    const at = queue.findIndex((entry) => notRun(entry) || (room && runnable(entry)));
    if (at < 0) break;
    const [entry] = queue.splice(at, 1);
    if (notRun(entry)) {
      finishEntry(entry, { kind: 'not-run' }, performance.now());
      continue;
    }
    const job = { entry };
    const counted = entry.group ? entry.size : 0;
    membersRunning += counted;
    running.set(job, null);
    work(job).finally(() => {
      membersRunning -= counted;
      running.delete(job);
      pump();
      // The results that members wait on are taken in at once when nothing
      // else runs, so that the next member may start.
      if (!running.size) {
        applyChanges();
        if (!running.size && !queue.length) idle();
      }
    });
  }
}

// An automatic member of an archive whose members before it hold all that
// the page holds of its reports.
function notRun(entry) {
  return Boolean(entry.group) && !entry.onDemand && groupState(entry.group).spent;
}

// Whether the queued entry may run now. An archive's member runs once what
// the members before it hold leaves room (else it is not run; pump says
// so), while the reports that wait for those before them leave room too;
// one whose bytes the page let go waits until every member before it is
// done, and then asks for them.
function runnable(entry) {
  if (!entry.group || entry.onDemand) return true;
  const group = groupState(entry.group);
  settle(group);
  if (group.next !== entry.ordinal && group.waiting >= facts.heldBytes - group.held) return false;
  if (entry.deferred && (group.fetching || group.next !== entry.ordinal)) return false;
  return !membersRunning || membersRunning + entry.size <= facts.heldBytes;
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
      if (entry.group && entry.deferred) {
        const fetched = await fetchMembers(entry);
        if (mine !== generation) return { kind: 'cancelled' };
        if (fetched) return fetched;
      }
      let given = entry.bytes ? entry.bytes.slice().buffer : null;
      if (!entry.bytes) {
        const read = await readChosen(entry.file);
        if (mine !== generation) return { kind: 'cancelled' };
        if (read.tooLarge) return { kind: 'too-large', size: entry.file.size };
        given = read.bytes;
      }
      // A file of a disk or a tape runs as petpeek-show --entry N on the disk.
      const asked = entry.diskEntry ? { job: 'disk-file', entry: entry.diskEntry, shownName: entry.shownName } : {};
      // A disk's report, and an archive member's, stops at what the page
      // holds of it: an automatic member's at what its archive's members
      // before it leave.
      const bound = facts.heldBytes - (entry.group && !entry.onDemand ? groupState(entry.group).held : 0);
      return inWorker({ ...asked, name: argumentFor(entry.runName), bytes: given, options: entry.options,
        lowerUpper: lowerUpperInput.checked, member: Boolean(entry.group), bound },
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
    if (mine === generation) arrive(entry, result, started);
  });
}

// An archive's members, for what the page holds of their reports: in the
// order of the archive, each automatic member's report is shown whole
// while the reports before it and it leave room within held_bytes; the
// one that fills it is cut there, and the members after it are listed,
// not run, each run when the user asks (prepare's onDemand). The members'
// reports run side by side and are taken in, in order, as those before
// them are done, so that which are shown never hangs on which run ends
// first. Reports asked for one by one are held up to held_bytes too: the
// oldest of them goes when a new one passes it, and is made again when
// asked.
function newGroup(file, label) {
  return { file, label, members: [], generation: -1 };
}

// The group's state in this run: a new run (a changed mode) starts afresh.
function groupState(group) {
  if (group.generation !== generation) {
    Object.assign(group, { generation, held: 0, next: 0, spent: false, arrived: new Map(), waiting: 0,
      fetching: false, opened: [] });
  }
  return group;
}

// What a report holds in the page: the text shown and standard error.
function heldSize(result) {
  return result.kind === 'done' ? (result.shown || result.stdout).byteLength + result.stderr.byteLength : 0;
}

// The bytes up to the last line end within room.
function cutAt(buffer, room) {
  const bytes = new Uint8Array(buffer);
  if (bytes.length <= room) return buffer;
  return buffer.slice(0, bytes.subarray(0, Math.max(room, 0)).lastIndexOf(10) + 1);
}

// The report cut within room, its standard error counted: a cut report's
// run ended at the cut, before its status.
function cutWithin(result, room) {
  const left = room - result.stderr.byteLength;
  return { ...result, stdout: cutAt(result.stdout, left), shown: result.shown && cutAt(result.shown, left),
    status: null, cut: true, room };
}

function arrive(entry, result, started) {
  if (!entry.group || entry.onDemand) {
    finishEntry(entry, result.kind === 'done' && result.cut ? cutWithin(result, facts.heldBytes) : result, started);
    if (entry.onDemand && result.kind === 'done') holdOpened(entry);
  } else {
    const group = groupState(entry.group);
    if (group.spent) finishEntry(entry, { kind: 'not-run' }, started);
    else {
      group.arrived.set(entry.ordinal, { result, started });
      group.waiting += heldSize(result);
      settle(group);
    }
  }
  pump();
}

// Takes in the members' reports that have come, in order, up to the first
// that has not.
function settle(group) {
  while (!group.spent && group.next < group.members.length) {
    const member = group.members[group.next];
    const came = group.arrived.get(group.next);
    if (!came && !member.error) break;
    group.next++;
    if (!came) continue;
    group.arrived.delete(member.ordinal);
    let { result } = came;
    group.waiting -= heldSize(result);
    const room = facts.heldBytes - group.held;
    if (result.kind === 'done' && (result.cut || heldSize(result) > room)) {
      const kept = cutWithin(result, room);
      result = kept.stdout.byteLength ? kept : { kind: 'not-run' };
      group.spent = true;
    }
    group.held += heldSize(result);
    if (group.held >= facts.heldBytes) group.spent = true;
    finishEntry(member, result, came.started);
  }
  if (!group.spent) return;
  for (const ordinal of Array.from(group.arrived.keys())) {
    finishEntry(group.members[ordinal], { kind: 'not-run' }, group.arrived.get(ordinal).started);
    group.arrived.delete(ordinal);
  }
  group.waiting = 0;
}

// A report asked for is held beside the others asked for in its archive
// while they come to at most held_bytes; the oldest go first, the newest
// always stays.
function holdOpened(entry) {
  const group = groupState(entry.group);
  group.opened = group.opened.filter((other) => other !== entry && other.result && other.result.kind === 'done');
  group.opened.push(entry);
  let held = group.opened.reduce((sum, other) => sum + other.heldSize, 0);
  while (held > facts.heldBytes && group.opened.length > 1) {
    const dropped = group.opened.shift();
    held -= dropped.heldSize;
    finishEntry(dropped, { kind: 'dropped', by: entry }, performance.now());
  }
}

// The bytes of a member that the page let go or was not handed, asked of
// the archive again, with those of the members after it up to held_bytes
// for the automatic ones that wait for theirs; a failed result, or null.
async function fetchMembers(entry) {
  const group = groupState(entry.group);
  group.fetching = true;
  try {
    const read = await readChosen(group.file);
    if (!read.bytes) return { kind: 'archive-gone' };
    const opened = await inWorker({ job: 'archive', name: group.file.name, bytes: read.bytes,
      archives: await compiledArchives(), from: entry.ordinal, held: facts.heldBytes, claims: facts.claims },
    [read.bytes], () => {}, () => false, true);
    if (opened.kind !== 'archive') return { kind: 'failed', message: opened.message || 'the worker stopped' };
    opened.members.forEach((member, at) => {
      const target = group.members[at];
      if (member.bytes && target && target.deferred &&
          (target === entry || (target.state === 'waiting' && !target.onDemand))) {
        target.bytes = member.bytes;
        target.deferred = false;
      }
    });
    if (entry.deferred) return { kind: 'failed', message: 'the archive no longer holds this member' };
    return null;
  } finally {
    group.fetching = false;
    pump();
  }
}

// A chosen file's bytes, or null when the browser cannot read it. They are
// read as a stream, whose size is asked for only past 16 MiB: asking waits
// on the browser, file by file, and so does handing a worker the file.
const SIZE_ASKED = 16 * 1024 * 1024;

// The chunks go straight into one buffer that grows in place (a resizable
// ArrayBuffer, its room doubled), where the browser has them: the chunks
// kept and then joined held a 16 MiB file twice, until the page's garbage
// was collected.
async function readChosen(file) {
  const chunks = [];
  const growing = typeof ArrayBuffer.prototype.resize === 'function';
  const buffer = growing ? new ArrayBuffer(0, { maxByteLength: FILE_LIMIT }) : null;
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
      if (!growing) {
        chunks.push(value);
        continue;
      }
      if (length > buffer.byteLength) buffer.resize(Math.min(Math.max(length, buffer.byteLength * 2), FILE_LIMIT));
      new Uint8Array(buffer).set(value, length - value.length);
    }
  } catch (error) {
    return { bytes: null };
  }
  if (growing) {
    buffer.resize(length);
    return { bytes: buffer };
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
