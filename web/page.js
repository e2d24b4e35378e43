// The page's side of petpeek in the browser: it reads the chosen files,
// runs petpeek for each in a fresh worker, and shows each report whole.
'use strict';

// Larger files are not read at all: the page holds a file twice while it
// runs (once here, once inside petpeek), and more would not fit a phone.
const FILE_LIMIT = 256 * 1024 * 1024;
// A longer report ends its run: no C64 file comes near it (a whole disk
// disassembled is under 5 MiB), and a page holding more would crawl.
const OUTPUT_LIMIT = 16 * 1024 * 1024;

const engine = URL.createObjectURL(
  new Blob([document.getElementById('petpeek-engine').textContent], { type: 'text/javascript' }));
// Compiled once; every run instantiates it afresh in a worker of its own.
const compiled = WebAssembly.compile(
  Uint8Array.from(atob(document.getElementById('petpeek-wasm').textContent), (c) => c.charCodeAt(0)));
const filesInput = document.getElementById('files');
const addressInput = document.getElementById('address');
const reports = document.getElementById('reports');
const notice = document.getElementById('notice');
const panelTemplate = document.getElementById('panel');

let chosen = [];
let generation = 0;
// Ends the run in progress, if any: its worker stops and its file is left.
let cancelRun = null;

function mebibytes(size) {
  return (size / (1024 * 1024)).toFixed(1) + ' MiB';
}

// The report's bytes as Latin-1 text: one character per byte, its code the
// byte's value, so that 0x80 to 0xFF show as the Latin-1 characters.
function latin1(buffer) {
  const bytes = new Uint8Array(buffer);
  let text = '';
  for (let start = 0; start < bytes.length; start += 0x8000)
    text += String.fromCharCode.apply(null, bytes.subarray(start, start + 0x8000));
  return text;
}

function commandLine() {
  const mode = document.querySelector('input[name="mode"]:checked').value;
  if (mode === 'force') return ['-f'];
  if (mode === 'address') return ['-a', addressInput.value];
  return [];
}

async function readFile(file) {
  try {
    return await file.arrayBuffer();
  } catch (error) {
    return null;
  }
}

// The worker for the next file is started ahead of it, so that its module
// instance is ready when the file is; each worker serves one file only,
// and is taken and replaced in one step, so no two runs can share one.
let nextWorker = null;

function startWorker(module) {
  const worker = new Worker(engine);
  worker.postMessage({ module, outputLimit: OUTPUT_LIMIT });
  return worker;
}

function freshWorker(module) {
  const worker = nextWorker || startWorker(module);
  nextWorker = startWorker(module);
  return worker;
}

// Runs petpeek on one file; resolves with what the worker reports, or with
// the reason it could not finish.
async function runPetpeek(name, bytes, options) {
  const worker = freshWorker(await compiled);
  return new Promise((resolve) => {
    const finish = (result) => {
      worker.terminate();
      if (cancelRun === finish) cancelRun = null;
      resolve(result);
    };
    cancelRun = finish;
    worker.onmessage = ({ data }) => finish(data);
    worker.onerror = (event) => {
      event.preventDefault();
      finish({ kind: 'failed', message: event.message || 'the worker stopped' });
    };
    worker.postMessage({ name, bytes, options }, bytes ? [bytes] : []);
  });
}

function newPanel(file, options) {
  const panel = panelTemplate.content.firstElementChild.cloneNode(true);
  panel.querySelector('h2').textContent = file.name;
  panel.querySelector('.command').textContent = ['petpeek', ...options, file.name].join(' ');
  panel.dataset.state = 'running';
  panel.querySelector('.state').textContent = 'running';
  for (const button of panel.querySelectorAll('button')) button.disabled = true;
  reports.append(panel);
  return panel;
}

function showResult(panel, file, result) {
  const state = panel.querySelector('.state');
  const message = panel.querySelector('.message');
  if (result.kind !== 'done') {
    panel.dataset.state = 'failed';
    state.textContent = 'not shown';
    message.textContent = {
      'too-large': `This file (${mebibytes(file.size)}) is larger than the page can hold in memory ` +
        `(${mebibytes(FILE_LIMIT)}); petpeek on the command line shows it.`,
      'too-long': `The report is longer than the page can show (over ${mebibytes(OUTPUT_LIMIT)}); ` +
        'petpeek on the command line prints it whole.',
    }[result.kind] || `petpeek could not run in this browser: ${result.message}`;
    return;
  }
  if (result.unreadable) message.textContent = 'The browser could not read this file.';
  panel.dataset.state = 'done';
  panel.dataset.status = String(result.status);
  state.textContent = `exit status ${result.status}`;
  showText(panel.querySelector('.stdout'), latin1(result.stdout));
  panel.querySelector('.stderr').textContent = latin1(result.stderr);
  const report = new Blob([result.stdout, result.stderr], { type: 'text/plain' });
  const [copy, save] = panel.querySelectorAll('button');
  copy.disabled = save.disabled = false;
  copy.onclick = () => copyText(panel, latin1(result.stdout) + latin1(result.stderr));
  save.onclick = () => saveReport(report, file.name + '.txt');
}

// A long report goes in blocks of lines that the browser lays out only when
// they scroll into view, so that even a whole disk's disassembly appears
// at once and scrolls freely. The text itself stays one unbroken whole.
const LINES_PER_BLOCK = 256;

function showText(pre, text) {
  const blocks = document.createDocumentFragment();
  let start = 0;
  while (start < text.length) {
    let end = start;
    let lines = 0;
    while (lines < LINES_PER_BLOCK && end < text.length) {
      const newline = text.indexOf('\n', end);
      end = newline < 0 ? text.length : newline + 1;
      lines++;
    }
    const block = document.createElement('span');
    block.className = 'block';
    block.textContent = text.slice(start, end);
    if (lines < LINES_PER_BLOCK) block.style.containIntrinsicSize = `auto ${lines * 1.35}em`;
    blocks.append(block);
    start = end;
  }
  pre.replaceChildren(blocks);
}

async function copyText(panel, text) {
  try {
    await navigator.clipboard.writeText(text);
  } catch (error) {
    const area = document.createElement('textarea');
    area.value = text;
    panel.append(area);
    area.select();
    document.execCommand('copy');
    area.remove();
  }
  notice.textContent = `Copied the report of ${panel.querySelector('h2').textContent}.`;
}

function saveReport(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

async function showFile(file, options, started, mine) {
  const panel = newPanel(file, options);
  let result;
  if (file.size > FILE_LIMIT) {
    result = { kind: 'too-large' };
  } else {
    // A file the browser cannot read is not handed over, so petpeek tells
    // what it tells for a file it cannot open.
    const bytes = await readFile(file);
    if (mine !== generation) return;
    result = await runPetpeek(file.name, bytes, options);
    if (mine !== generation) return;
    result.unreadable = bytes === null;
  }
  showResult(panel, file, result);
  // Reading the height lays the panel out, so the time includes that.
  void panel.offsetHeight;
  panel.dataset.milliseconds = String(Math.round(performance.now() - started));
}

async function showAll(started = performance.now()) {
  const mine = ++generation;
  if (cancelRun) cancelRun({ kind: 'cancelled' });
  reports.replaceChildren();
  const options = commandLine();
  notice.textContent = '';
  for (const file of chosen) {
    if (mine !== generation) return;
    await showFile(file, options, started, mine);
    started = performance.now();
  }
}

function choose(files, started) {
  chosen = Array.from(files);
  if (chosen.length) showAll(started);
}

filesInput.addEventListener('change', () => choose(filesInput.files, performance.now()));
for (const radio of document.querySelectorAll('input[name="mode"]')) {
  radio.addEventListener('change', () => {
    addressInput.disabled = commandLine()[0] !== '-a';
    if (chosen.length) showAll();
  });
}
addressInput.addEventListener('change', () => {
  if (chosen.length) showAll();
});
document.getElementById('controls').addEventListener('submit', (event) => {
  event.preventDefault();
  if (chosen.length) showAll();
});

const drop = document.getElementById('drop');
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  drop.classList.add('over');
});
document.addEventListener('dragleave', () => drop.classList.remove('over'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  choose(event.dataTransfer.files, performance.now());
});
