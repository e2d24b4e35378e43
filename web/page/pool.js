// The pool of workers that run the engine: each job goes to a worker, and a
// worker is ended when its memory should go back to the browser.

// Files run side by side in workers, one for each core, but no more than
// six: this thread takes in every report, and six workers already keep it
// busy. More would only add memory that the browser holds on to for a
// while after they end (some 4 MB each).
const POOL_SIZE = Math.max(1, Math.min(navigator.hardwareConcurrency || 2, 6));

const engine = URL.createObjectURL(
  new Blob([document.getElementById('petpeek-engine').textContent], { type: 'text/javascript' }));

// The engines' wasm, embedded in base64 (web/assemble_page.py).
function embeddedWasm(id) {
  return WebAssembly.compile(Uint8Array.from(atob(document.getElementById(id).textContent), (c) => c.charCodeAt(0)));
}

// The engine, compiled once: every run instantiates it afresh in a worker.
const compiled = embeddedWasm('petpeek-wasm');

// The archive engine, compiled once the first archive or Save all needs
// it, and handed to the worker with that job.
let archiveEngine = null;

function compiledArchives() {
  if (!archiveEngine) archiveEngine = embeddedWasm('petpeek-archive-wasm');
  return archiveEngine;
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
// is collected, so a worker is also ended after this many files; an
// instance of the engine starts at 1 MiB (web/CMakeLists.txt), so that
// this many hold little, and few workers are started, each of which costs
// this thread some milliseconds.
const RUNS_PER_WORKER = 256;
let nextJob = 1;

function startWorker(module, ahead = true) {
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
  // A worker for a job that runs alone makes no instances ahead.
  worker.postMessage({ module, ahead });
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
  if (alone || !best || active < POOL_SIZE) return startWorker(module, !alone);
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

// Once nothing is left to run, the workers of the run go, with the memory
// of every instance they made, and one fresh worker waits for the next.
function restPool() {
  for (const worker of Array.from(workers)) if (!worker.jobs.size) endWorker(worker);
  compiled.then((module) => {
    if (!Array.from(workers).some((worker) => !worker.retired)) startWorker(module);
  });
}

// Cancel ends every worker, with whatever it was doing.
function endWorkers() {
  for (const worker of Array.from(workers)) endWorker(worker);
}
