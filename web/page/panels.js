// The panels and the file list: one of each for every file, its report laid
// out, Copy, Save and Save all, the filter, and the keys that move in the list.

// Every file, folder member and archive member shown, in the order chosen;
// an archive's own panel shows its member list.
let entries = [];
let nextId = 1;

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

// What petpeek's error text means, in plain words, beside it.
function explanation(result) {
  const said = latin1(result.stderr);
  if (said.startsWith('strtol:'))
    return 'The address is not a number: petpeek takes decimal, hexadecimal after 0x, or octal after a leading 0.';
  if (said.startsWith('fopen():')) return 'Not found: petpeek could not open this file.';
  if (said.startsWith('fread():') && !result.size) return 'The file is empty: petpeek has nothing to show.';
  return 'petpeek could not read this file.';
}

// Empties the panel of its report, its notes and its disk's files.
function clearReport(entry) {
  const panel = entry.panel;
  panel.querySelector('.message').textContent = '';
  panel.querySelector('.stdout').replaceChildren();
  panel.querySelector('.stderr').textContent = '';
  for (const note of panel.querySelectorAll('.cut-note, .show-report')) note.remove();
  showDiskFiles(entry, null);
  delete panel.dataset.status;
  for (const button of panel.querySelectorAll('button')) button.disabled = true;
}

// The button of a member that the page has not run, or whose report it let
// go or cut, which runs it now, on its own.
function showReportButton(entry) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'show-report';
  button.textContent = 'Show the report';
  button.setAttribute('aria-label', `Show the report of ${entry.label}`);
  button.addEventListener('click', () => {
    prepare(entry, true);
    entry.panel.querySelector('h2').focus();
  });
  entry.panel.querySelector('.message').after(button);
}

function finishEntry(entry, result, started) {
  const panel = entry.panel;
  const message = panel.querySelector('.message');
  setResult(entry, result);
  entry.heldSize = heldSize(result);
  const held = facts ? mebibytes(facts.heldBytes) : '';
  if (result.kind === 'not-run' || result.kind === 'dropped') {
    // What the page holds goes: the report and the member's bytes, which
    // the archive gives again when the member is asked for.
    clearReport(entry);
    if (entry.group && entry.bytes) {
      entry.bytes = null;
      entry.deferred = true;
    }
    setState(entry, 'not-run', 'not run');
    message.textContent = result.kind === 'not-run'
      ? `petpeek has not run on this member: the reports of ${entry.group.label} before it fill the ${held} ` +
        'that the page holds of one archive. Show the report runs it now.'
      : `This report was let go when the report of ${result.by.label} was asked for: the page holds up to ` +
        `${held} of the reports of one archive that are asked for one by one. Show the report makes it again.`;
    showReportButton(entry);
  } else if (result.kind === 'cancelled') {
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
      'archive-gone': `Not found: the browser could not read ${entry.group && entry.group.label} again for this ` +
        'member; it may have been moved or deleted since it was chosen.',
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
    // A disk's refusals are lines of its report, which say why.
    else if (result.status && !entry.diskEntry && !result.files) message.textContent = explanation(result);
    // A cut report's run ended at the cut, before its status.
    if (result.cut) setState(entry, 'done', 'cut');
    else {
      panel.dataset.status = String(result.status);
      setState(entry, 'done', result.status ? `exit status ${result.status}, error` : `exit status ${result.status}`);
    }
    // What the panel shows is the display form; Copy hands on that text,
    // in which no byte can act on a terminal it is pasted into. It takes
    // the text from the panel, and the display form's bytes go once
    // shown: a tape's report is 9 MB, which each would hold once more.
    const out = panel.querySelector('.stdout');
    const err = panel.querySelector('.stderr');
    showText(out, result.shown ? utf8.decode(result.shown) : latin1(result.stdout));
    result.shown = null;
    err.textContent = latin1(result.stderr);
    const [copy, save] = panel.querySelectorAll('button');
    copy.disabled = save.disabled = false;
    copy.onclick = () => copyText(entry, out.textContent + err.textContent);
    save.onclick = () => saveBlob(savedBlob(entry), baseName(entry.saveName));
    // A file of a disk gives its bytes, and one without data none.
    if (entry.diskEntry && !entry.hasData) save.disabled = true;
    showDiskFiles(entry, result.files, result.fileCount, result.cut);
    if (result.cut) showCut(entry, out, result);
    showPicture(entry, result.picture);
  }
  panel.dataset.milliseconds = String(Math.round(performance.now() - started));
}

// A cut report says so above it, with what to do, and at the cut, in the
// words of the preview's note; a member's can be run again on its own,
// where that shows more of it.
function showCut(entry, out, result) {
  const kept = (result.shown || result.stdout).byteLength;
  const files = entry.panel.querySelector('.disk-files') ? ' Its files open one by one from the list below.' : '';
  const alone = entry.group && !entry.onDemand && result.room < facts.heldBytes
    ? ' Show the report runs it on its own, to show more.' : '';
  entry.panel.querySelector('.message').textContent = `The page holds up to ${mebibytes(facts.heldBytes)} ` +
    `of the reports of one disk or archive, so this report is cut after its first ${mebibytes(kept)}; ` +
    `the command above shows all of it.${files}${alone}`;
  const note = document.createElement('p');
  note.className = 'cut-note';
  note.textContent = `[the rest of ${entry.label}'s report is left out here; ` +
    `${entry.panel.querySelector('.command').textContent} shows all of it]`;
  out.after(note);
  if (alone) showReportButton(entry);
}

// A picture's panel shows it on a canvas at twice its size, each pixel a
// sharp square of four, above petpeek-show's line, and Save as PNG gives
// it at its own 320 by 200 pixels, in Pepto's colours (facts.palette) as
// petpeek-show --png does.
function showPicture(entry, pixels) {
  const old = entry.panel.querySelector('.picture');
  if (old) old.remove();
  if (!pixels) return;
  const canvas = document.createElement('canvas');
  canvas.width = 320;
  canvas.height = 200;
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', `The picture of ${entry.label}`);
  const context = canvas.getContext('2d');
  const image = context.createImageData(320, 200);
  for (let at = 0; at < pixels.length; at++) {
    const colour = pixels[at] * 3;
    image.data.set([facts.palette[colour], facts.palette[colour + 1], facts.palette[colour + 2], 255], at * 4);
  }
  context.putImageData(image, 0, 0);
  const save = document.createElement('button');
  save.type = 'button';
  save.className = 'save-png';
  save.textContent = 'Save as PNG';
  save.setAttribute('aria-label', `Save the picture of ${entry.label} as PNG`);
  const name = baseName(entry.saveName).replace(/\.(txt|prg)$/, '') + '.png';
  save.onclick = () => canvas.toBlob((blob) => saveBlob(blob, name), 'image/png');
  const box = document.createElement('div');
  box.className = 'picture';
  box.append(canvas, save);
  entry.panel.querySelector('.stdout').before(box);
}

function reportBlob(entry) {
  return new Blob([entry.result.stdout, entry.result.stderr], { type: 'text/plain' });
}

// What Save gives: the report, or for a file of a disk or a tape its bytes.
function savedBlob(entry) {
  if (entry.result.fileBytes) return new Blob([entry.result.fileBytes], { type: 'application/octet-stream' });
  return reportBlob(entry);
}

// A disk's or a tape's panel lists its files, each a button that opens the
// file's own panel, or goes to it once it is open. A tape can list 65,535
// entries: a button for each took the page 1.7 s and 450 MB, so the
// worker hands the first thousand (LISTED_FILES in web/worker.js) and the
// count, and a line says how many more the report shows, or, where the
// report is cut, which command gives each. No real disk or tape comes
// near: a D81 holds 296 files.
function showDiskFiles(disk, files, count, cut = false) {
  const old = disk.panel.querySelector('.disk-files');
  if (old) old.remove();
  if (!files || !files.length) return;
  const box = document.createElement('div');
  box.className = 'disk-files';
  const said = document.createElement('p');
  said.id = disk.id + '-files';
  said.textContent = `Open a file of ${disk.label}:`;
  const list = document.createElement('ul');
  list.setAttribute('aria-labelledby', said.id);
  files.forEach((file, at) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = file.shown || '(no name)';
    button.addEventListener('click', () => openDiskFile(disk, at + 1, file));
    const item = document.createElement('li');
    item.append(button);
    list.append(item);
  });
  box.append(said, list);
  if (count > files.length) {
    const more = document.createElement('p');
    more.className = 'more-files';
    const left = count - files.length;
    const where = cut ? `petpeek-show --entry N ${shellWords.get(wordKey(disk.runName, false))} shows ` +
      `${left === 1 ? 'it' : 'each of them'}` : `the report below shows ${left === 1 ? 'it' : 'them'} too`;
    more.textContent = `${left.toLocaleString('en-US')} more file${left === 1 ? '' : 's'} of ${disk.label} ` +
      `${left === 1 ? 'is' : 'are'} not listed here; ${where}.`;
    box.append(more);
  }
  disk.panel.querySelector('.stdout').before(box);
}

function openDiskFile(disk, number, file) {
  if (!disk.opened) disk.opened = new Map();
  let entry = disk.opened.get(number);
  if (!entry || !entries.includes(entry)) {
    entry = { diskEntry: number, hasData: file.hasData, file: disk.file, bytes: disk.bytes, size: disk.size,
      member: disk.member, runName: disk.runName, label: `${disk.label}: ${file.shown}`, shownName: file.shown,
      saveName: `${safePath(disk.saveName.replace(/\.txt$/, ''))}/${file.saveName}` };
    disk.opened.set(number, entry);
    addEntry(entry);
  }
  rove(entry.item.querySelector('a'), false);
  entry.panel.scrollIntoView();
  entry.panel.querySelector('h2').focus();
}

// The polite announcement at the end of a run, for those who cannot see
// the panels fill.
function announce() {
  const done = entries.filter((entry) => entry.result);
  if (!done.length) return;
  const cancelled = done.filter((entry) => entry.result.kind === 'cancelled').length;
  const notRun = done.filter((entry) => entry.result.kind === 'not-run' || entry.result.kind === 'dropped').length;
  const ready = done.length - cancelled - notRun;
  const errors = done.filter((entry) => !['done', 'cancelled', 'not-run', 'dropped'].includes(entry.result.kind)
    || entry.result.status).length;
  notice.textContent = `${ready} report${ready === 1 ? '' : 's'} ready, ${errors} error${errors === 1 ? '' : 's'}` +
    (notRun ? `, ${notRun} not run` : '') + (cancelled ? `, ${cancelled} cancelled` : '');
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
    for (let n = 2; taken.has(name); n++) name = entry.saveName.replace(/(\.[^./]*)?$/, ` (${n})$1`);
    taken.add(name);
    files.push({ path: name, bytes: await savedBlob(entry).arrayBuffer() });
  }
  const saved = await inWorker({ job: 'save', files, when: Math.floor(Date.now() / 1000),
    archives: await compiledArchives() },
    files.map((file) => file.bytes), () => {}, () => false, true);
  if (saved.kind !== 'saved') {
    notice.textContent = `Save all failed: ${saved.message || 'the worker stopped'}.`;
    return;
  }
  saveBlob(new Blob([saved.zip], { type: 'application/zip' }), 'petpeek-reports.zip');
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

saveAllButton.addEventListener('click', saveAll);
