// Runs petpeek in a worker: for each file a fresh instance of the module
// gets the file under its own name, the command line, and standard output
// and standard error kept byte for byte. A worker can instead open an
// archive, or write Save all's zip, with the engine's archive module.
'use strict';

// Past the page's limit the run is ended there and then: the error thrown
// unwinds petpeek out of its write, so that it makes no more output.
class TooLong extends Error {}

// One buffer, doubled as it fills: a long report is millions of short
// writes, and a piece of memory for each would outweigh the report.
function byteSink(limit, onLimit) {
  let buffer = new Uint8Array(65536);
  let length = 0;
  return {
    append(bytes) {
      if (length + bytes.length > limit) {
        onLimit();
        throw new TooLong('the report is too long');
      }
      if (length + bytes.length > buffer.length) {
        const larger = new Uint8Array(Math.max(buffer.length * 2, length + bytes.length));
        larger.set(buffer.subarray(0, length));
        buffer = larger;
      }
      buffer.set(bytes, length);
      length += bytes.length;
    },
    take() {
      return buffer.slice(0, length).buffer;
    },
  };
}

// Each write of the program reaches the sink whole, rather than byte by
// byte through the runtime's character device.
function capture(petpeek, fd, sink) {
  const stream = petpeek.FS.getStream(fd);
  stream.stream_ops = Object.assign({}, stream.stream_ops, {
    write(stream, buffer, offset, length) {
      sink.append(new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length));
      return length;
    },
  });
}

let compiledModule = null;
let outputLimit = 0;

// An instance that cannot be made (the browser out of memory for one)
// fails the run that waits for it, rather than leaving it waiting.
function newInstance() {
  const made = new Promise((resolve, reject) => {
    createPetpeek({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiledModule, imports).then((instance) => receive(instance, compiledModule), reject);
        return {};
      },
    }).then(resolve, reject);
  });
  made.catch(() => {});
  return made;
}

// Instances are made ahead, while the worker waits for its next file:
// making one takes longer than most runs, and a file may need two.
const ready = [];

function takeInstance() {
  return ready.shift() || newInstance();
}

function makeAhead() {
  while (ready.length < 2) ready.push(newInstance());
}

// The kind numbers of the engine, in its order, and the kinds whose
// reports a screen shows otherwise than a pipe: stored fields, PETSCII
// names and BASIC text.
const KINDS = ['machine code', 'BASIC', 'D64', 'T64', 'PSID', 'PC64'];
const STORED_FIELDS = new Set(['BASIC', 'D64', 'T64', 'PSID', 'PC64']);

// Bytes copied into the module's memory, for the engine's functions: the
// pointer, which the caller frees, and the count.
function copyIn(petpeek, bytes) {
  const view = new Uint8Array(bytes);
  const pointer = petpeek._malloc(Math.max(view.length, 1));
  petpeek.HEAPU8.set(view, pointer);
  return [pointer, view.length];
}

// A text as the zero-ended UTF-8 that the engine takes; the caller frees it.
function copyInText(petpeek, text) {
  return copyIn(petpeek, new TextEncoder().encode(text + '\0'))[0];
}

function fileKind(petpeek, name, bytes) {
  const namePointer = copyInText(petpeek, name);
  const [bytesPointer, count] = copyIn(petpeek, bytes);
  const kind = petpeek._petpeek_page_file_kind(namePointer, bytesPointer, count);
  petpeek._free(bytesPointer);
  petpeek._free(namePointer);
  return KINDS[kind];
}

function runOnce(petpeek, data, tooLong) {
  const out = byteSink(outputLimit, tooLong);
  const err = byteSink(outputLimit, tooLong);
  capture(petpeek, 1, out);
  capture(petpeek, 2, err);
  // A folder of its own, so that no name can meet /dev, /tmp or /proc.
  petpeek.FS.mkdir('/files');
  petpeek.FS.chdir('/files');
  // A file the browser could not read is not written, so petpeek tells
  // what it tells for a file it cannot open.
  if (data.bytes) petpeek.FS.writeFile(data.name, new Uint8Array(data.bytes));
  const status = petpeek.callMain([...data.options, data.name]);
  return { status, stdout: out.take(), stderr: err.take() };
}

async function run(data) {
  let told = false;
  const tooLong = () => {
    if (!told) postMessage({ id: data.id, kind: 'too-long' });
    told = true;
  };
  const petpeek = await takeInstance();
  let kind = data.options.length ? 'disassembly' : 'unread';
  if (!data.options.length && data.bytes) kind = fileKind(petpeek, data.name, data.bytes);
  const exact = runOnce(petpeek, data, tooLong);
  // The shown text is the report in the UTF-8 display form, made by the
  // same code that writes it to a terminal, in the character set the page
  // asks for; only the kinds that a screen shows otherwise need a second
  // run, in an instance of its own.
  let shown = null;
  if (STORED_FIELDS.has(kind) && !told) {
    const again = await takeInstance();
    again._petpeek_page_show_display_form();
    if (data.lowerUpper) again._petpeek_page_lower_upper_set();
    shown = runOnce(again, data, tooLong).stdout;
  }
  if (told) return;
  const moved = [exact.stdout, exact.stderr];
  if (shown) moved.push(shown);
  postMessage({ id: data.id, kind: 'done', fileKind: kind, status: exact.status, stdout: exact.stdout,
    stderr: exact.stderr, shown, unreadable: !data.bytes, size: data.bytes ? data.bytes.byteLength : 0 }, moved);
  makeAhead();
}

// The engine's UTF-8 display form of each byte value, for the names that
// the page shows (file names, archive members).
async function displayTable() {
  const petpeek = await takeInstance();
  const table = [];
  for (let byte = 0; byte < 256; byte++) table.push(petpeek._petpeek_page_display_code_point(byte));
  return table;
}

// Jobs run one after another, in the order they came: the page hands a
// worker its next file while it still works on the last.
let jobs = Promise.resolve();

self.onmessage = ({ data }) => {
  if (data.module) {
    compiledModule = data.module;
    outputLimit = data.outputLimit;
    makeAhead();
    return;
  }
  jobs = jobs.then(() => job(data));
};

async function job(data) {
  try {
    if (data.job === 'table') {
      postMessage({ id: data.id, kind: 'table', table: await displayTable() });
      makeAhead();
    } else if (data.job === 'archive') {
      const opened = await openArchive(data.name, data.bytes);
      postMessage({ id: data.id, ...opened }, [opened.list, ...opened.members.map((member) => member.bytes.buffer)]);
    } else if (data.job === 'claims') {
      postMessage({ id: data.id, kind: 'claims', claims: await nameClaims(data.names) });
      makeAhead();
    } else if (data.job === 'save') {
      const zip = await writeZip(data.files, data.when);
      postMessage({ id: data.id, kind: 'saved', zip }, [zip]);
    } else {
      await run(data);
    }
  } catch (error) {
    if (error instanceof TooLong) return;
    postMessage({ id: data.id, kind: 'failed', message: String(error && error.message ? error.message : error) });
  }
}

// An archive's or a gzipped file's contents, by the engine's one set of
// rules with the page's limits, read from the bytes that
// petpeek_page_open_archive hands (web/engine.cpp, which must match): the
// claim, the refusal of the whole file, the member list and each claimed
// member, its name as stored and as shown, its refusal and its bytes.
const CLAIMS = ['none', 'C64', 'gzip', 'zip', '7z', 'tar'];

async function openArchive(name, bytes) {
  const petpeek = await takeInstance();
  const namePointer = copyInText(petpeek, name);
  const [bytesPointer, count] = copyIn(petpeek, bytes);
  const length = petpeek._petpeek_page_open_archive(namePointer, bytesPointer, count);
  const start = petpeek._petpeek_page_handed();
  const handed = petpeek.HEAPU8.slice(start, start + length);
  petpeek._free(bytesPointer);
  petpeek._free(namePointer);
  const view = new DataView(handed.buffer);
  let at = 0;
  const number = () => {
    at += 4;
    return view.getUint32(at - 4, true);
  };
  const piece = () => {
    const size = number();
    at += size;
    return handed.slice(at - size, at);
  };
  const text = () => utf8.decode(piece());
  const claim = CLAIMS[number()];
  const refusal = text();
  const list = piece();
  const members = [];
  for (let count = number(); count > 0; count--)
    members.push({ name: piece(), shown: text(), refusal: text(), bytes: piece() });
  return { kind: 'archive', claim, refusal, list: list.buffer, members };
}

const utf8 = new TextDecoder('utf-8');

// Save all's zip, written by the engine: each report under its path.
async function writeZip(files, when) {
  const petpeek = await takeInstance();
  if (!petpeek._petpeek_page_zip_begin()) throw new Error('the zip could not be started');
  for (const { path, bytes } of files) {
    const pathPointer = copyInText(petpeek, path);
    const [bytesPointer, count] = copyIn(petpeek, bytes);
    const added = petpeek._petpeek_page_zip_add(pathPointer, bytesPointer, count, when);
    petpeek._free(bytesPointer);
    petpeek._free(pathPointer);
    if (!added) throw new Error(`the report of ${path} could not be added`);
  }
  const length = petpeek._petpeek_page_zip_end();
  if (length < 0) throw new Error('the zip could not be finished');
  const start = petpeek._petpeek_page_handed();
  return petpeek.HEAPU8.slice(start, start + length).buffer;
}

// The claim of each name (NameClaim in src/rules/archive_rules.h), by
// which the page opens archives and gzipped files.
async function nameClaims(names) {
  const petpeek = await takeInstance();
  return names.map((name) => {
    const namePointer = copyInText(petpeek, name);
    const claim = petpeek._petpeek_page_name_claim(namePointer);
    petpeek._free(namePointer);
    return CLAIMS[claim];
  });
}
