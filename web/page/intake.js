// The files that come in: chosen in the file and folder pickers or dropped,
// folders read, archives and gzipped files opened into their members.

// Larger files are not read at all: the page holds a file twice while it
// runs (once here, once inside petpeek), and more would not fit a phone.
const FILE_LIMIT = 256 * 1024 * 1024;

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
      // The members' bytes come up to held_bytes; the rest are asked for
      // again, from the file, when they run (fetchMembers).
      opened = await inWorker({ job: 'archive', name: file.name, bytes, archives: await compiledArchives(),
        from: 0, held: facts.heldBytes }, [bytes], () => {}, () => false, true);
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
  const group = newGroup(file, label);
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
    const entry = { member: true, group, ordinal: added - 1, archiveKind: claim, size: member.size, runName,
      label: shownLabel, saveName: safePath(isArchiveClaim(claim) ? `${label}/${member.shown}` : label) + '.txt',
      bytes: member.refusal ? null : member.bytes, deferred: !member.refusal && !member.bytes, error: member.refusal };
    if (!entry.error && (!runName || runName === '.' || runName === '..' || runName.includes('\0')))
      entry.error = 'This member has no name that a file can have, so petpeek cannot be run on it.';
    group.members.push(entry);
    addEntry(entry);
  }
}

function fromInput(input) {
  return Array.from(input.files, (file) => ({ file, path: file.webkitRelativePath || file.name }))
    .sort((a, b) => (input === folderInput ? (a.path < b.path ? -1 : a.path > b.path ? 1 : 0) : 0));
}

filesInput.addEventListener('change', () => addFiles(fromInput(filesInput)));

folderInput.addEventListener('change', () => addFiles(fromInput(folderInput)));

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
