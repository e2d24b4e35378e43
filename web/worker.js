// Runs petpeek in a worker: for each file one fresh instance of the engine
// gets the file under its own name, the command line, and standard output
// and standard error kept byte for byte, and when asked the report in the
// display form from the same run, on a stream of its own. A worker can
// instead open an archive, or write Save all's zip, in an instance of the
// archive engine.
'use strict';

// Past the page's limit the run is ended there and then: the error thrown
// unwinds petpeek out of its write, so that it makes no more output.
class TooLong extends Error {}

// A disk's or an archive member's report is cut at the page's bound on
// what it holds of them (held_bytes): the run is ended there as above, and
// what it wrote up to its last whole line within the bound is kept.
class Cut extends Error {}

// One buffer, doubled as it fills: a long report is millions of short
// writes, and a piece of memory for each would outweigh the report.
// With a bound (a number of bytes), a report that would pass it is cut
// there instead (cutHere keeps it up to its last line end), and the run
// ends, unless another stream is still to come (ends false): then what
// passes the bound is let go.
function byteSink(limit, onLimit, bound = null, ends = true) {
  let buffer = new Uint8Array(65536);
  let length = 0;
  const sink = {
    cut: false,
    append(bytes) {
      if (sink.cut) return;
      if (bound !== null && length + bytes.length > bound) {
        sink.append(bytes.subarray(0, bound - length));
        sink.cut = true;
        if (ends) throw new Cut('the report is cut');
        return;
      }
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
    // Where a run was cut: the report up to its last line end.
    cutHere() {
      length = buffer.subarray(0, length).lastIndexOf(10) + 1;
    },
    // The buffer itself, cut to the report's length, where the browser
    // can (ArrayBuffer's transfer): a copy beside it would add a tape's
    // 9 MB report to the worker's peak, twice.
    take() {
      return buffer.buffer.transfer ? buffer.buffer.transfer(length) : buffer.slice(0, length).buffer;
    },
  };
  return sink;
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

// An instance of the engine (createPetpeek, web/engine.cpp) or of the
// archive engine (createPetpeekArchives, web/archive_engine.cpp) from its
// compiled module. One that cannot be made (the browser out of memory for
// one) fails the job that waits for it, rather than leaving it waiting.
function instanceOf(create, module) {
  const made = new Promise((resolve, reject) => {
    create({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module), reject);
        return {};
      },
    }).then(resolve, reject);
  });
  made.catch(() => {});
  return made;
}

function newInstance() {
  return instanceOf(createPetpeek, compiledModule);
}

// Instances are made ahead, while the worker waits for its next file:
// making one takes longer than most runs. A worker started for a job that
// runs alone (opening an archive, Save all's zip) makes none: it runs the
// archive engine, and ends after that job.
const ready = [];

function takeInstance() {
  return ready.shift() || newInstance();
}

function makeAhead() {
  while (ready.length < 2) ready.push(newInstance());
}

// What the engine says of the kinds, the claims and the limits
// (web/page_facts.h), read from the first instance: the names by number,
// in the order of FileKind and NameClaim (/* ORDER KIND */, /* ORDER CLAIM
// */), up to the first number that has none.
let facts = null;

function engineFacts(petpeek) {
  if (facts) return facts;
  const names = (name) => {
    const list = [];
    for (let pointer; (pointer = name(list.length));) list.push(petpeek.UTF8ToString(pointer));
    return list;
  };
  const kinds = names(petpeek._petpeek_page_kind_name);
  const claims = names(petpeek._petpeek_page_claim_name);
  const limit = (name) => {
    const pointer = copyInText(petpeek, name);
    const value = petpeek._petpeek_page_limit(pointer);
    petpeek._free(pointer);
    if (value < 0) throw new Error(`the engine has no limit ${name}`);
    return value;
  };
  facts = {
    kinds,
    // The kinds whose reports a screen shows otherwise than a pipe.
    shownOtherwise: kinds.filter((kind, number) => petpeek._petpeek_page_kind_shown_otherwise(number)),
    claims,
    archiveClaims: claims.filter((claim, number) => petpeek._petpeek_page_is_archive_claim(number)),
    shownBytes: limit('shown_bytes'),
    heldBytes: limit('held_bytes'),
    // Pepto's palette: red, green and blue of each C64 colour number.
    palette: Array.from(petpeek.HEAPU8.subarray(petpeek._petpeek_page_palette(),
      petpeek._petpeek_page_palette() + 48)),
  };
  return facts;
}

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

// Calls the engine on a file's name and bytes, copied into its memory
// once, into the room that the engine keeps for the run of the same file
// (petpeek_page_file_room in web/engine.cpp), which reads them there; a
// second call on the same file finds them there. Bytes that the run does
// not read (a disk file's, asked whether they are a picture) are copied
// in apart (room false), leaving the room to the run's file.
function withFile(petpeek, name, bytes, ask, room = true) {
  const namePointer = copyInText(petpeek, name);
  let answer;
  if (!room) {
    const [bytesPointer, count] = copyIn(petpeek, bytes);
    answer = ask(namePointer, bytesPointer, count);
    petpeek._free(bytesPointer);
  } else {
    const held = petpeek.pageFile;
    if (!held || held.bytes !== bytes || held.name !== name) {
      const view = new Uint8Array(bytes);
      const pointer = petpeek._petpeek_page_file_room(namePointer, view.length);
      petpeek.HEAPU8.set(view, pointer);
      petpeek.pageFile = { name, bytes, pointer, count: view.length };
    }
    answer = ask(namePointer, petpeek.pageFile.pointer, petpeek.pageFile.count);
  }
  petpeek._free(namePointer);
  return answer;
}

// The file's kind, when asked for (automatic mode), and the files on it
// when it is a disk or a tape that petpeek-show opens, else null, with
// their count, from one recognition of the file (petpeek_page_inspect in
// web/engine.cpp, whose block this reads and must match): little-endian
// 32-bit numbers, a piece its length and then its bytes; the kind's name
// (a disk's is its drive's, which petpeek's own detection lacks for most
// drives), whether it holds files, and if so their count and for each
// whether it has data, the name shown and the name to save its bytes
// under. The page lists the first LISTED_FILES as buttons and the count
// of the rest, so only those are read: a tape's 65,535 names took 70 ms.
const LISTED_FILES = 1000;

function inspect(petpeek, name, bytes, wantKind) {
  return withFile(petpeek, name, bytes, (namePointer, bytesPointer, count) => {
    const length = petpeek._petpeek_page_inspect(namePointer, bytesPointer, count);
    const start = petpeek._petpeek_page_disk_handed();
    const { number, text } = blockReader(petpeek.HEAPU8.subarray(start, start + length));
    const kind = text();
    if (!number()) return { kind: wantKind ? kind : null, files: null, fileCount: 0 };
    const files = [];
    const fileCount = number();
    while (files.length < Math.min(fileCount, LISTED_FILES))
      files.push({ hasData: Boolean(number()), shown: text(), saveName: text() });
    return { kind: wantKind ? kind : null, files, fileCount };
  });
}

// The pixels of a picture (petpeek_page_picture, web/engine.cpp): 320 by
// 200 colour numbers, row by row; null for bytes that are no picture. The
// run's own file is read in its room; a disk's file apart (room false).
function pictureOf(petpeek, name, bytes, room = true) {
  return withFile(petpeek, name, bytes, (namePointer, bytesPointer, count) => {
    if (!petpeek._petpeek_page_picture(namePointer, bytesPointer, count)) return null;
    const start = petpeek._petpeek_page_picture_pixels();
    return petpeek.HEAPU8.slice(start, start + 320 * 200);
  }, room);
}

// What the engines hand: little-endian 32-bit numbers, and pieces, each
// its length and then its bytes, read in turn from the start.
function blockReader(handed) {
  const view = new DataView(handed.buffer, handed.byteOffset, handed.byteLength);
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
  return { number, piece, text: () => utf8.decode(piece()) };
}

// One run; with shownToo, the report in the UTF-8 display form as well,
// which the engine writes to a stream that the worker opens for it, after
// the exact report for a disk. With a bound, standard output and the
// shown form are cut at it (cut), each kept up to its last line end: the
// run ends when the form that the page shows passes it, its status
// unknown.
function runOnce(petpeek, data, tooLong, shownToo, bound = null) {
  const limit = engineFacts(petpeek).shownBytes;
  const out = byteSink(limit, tooLong, bound, !shownToo);
  const err = byteSink(limit, tooLong);
  capture(petpeek, 1, out);
  capture(petpeek, 2, err);
  let shown = null;
  if (shownToo) {
    shown = byteSink(limit, tooLong, bound);
    const stream = petpeek.FS.open('/shown', 'w');
    capture(petpeek, stream.fd, shown);
    petpeek._petpeek_page_shown_to(stream.fd);
  }
  // A folder of its own, so that no name can meet /dev, /tmp or /proc.
  petpeek.FS.mkdir('/files');
  petpeek.FS.chdir('/files');
  // A file the browser could not read is not written, so petpeek tells
  // what it tells for a file it cannot open. The file system keeps the
  // bytes that the worker was handed, not a copy of them (canOwn).
  if (data.bytes) petpeek.FS.writeFile(data.name, new Uint8Array(data.bytes), { canOwn: true });
  let status = null;
  try {
    status = petpeek.callMain([...data.options, data.name]);
  } catch (error) {
    if (!(error instanceof Cut)) throw error;
  }
  const cut = out.cut || Boolean(shown && shown.cut);
  if (cut) {
    out.cutHere();
    if (shown) shown.cutHere();
  }
  return { status, stdout: out.take(), stderr: err.take(), shown: shown && shown.take(), cut };
}

// The page is told once that a run's report is too long to show.
function tooLongNotice(id) {
  let told = false;
  return {
    tell() {
      if (!told) postMessage({ id, kind: 'too-long' });
      told = true;
    },
    told: () => told,
  };
}

async function run(data) {
  const tooLong = tooLongNotice(data.id);
  const petpeek = await takeInstance();
  let kind = data.options.length ? 'disassembly' : 'unread';
  let files = null;
  let fileCount = 0;
  let picture = null;
  if (data.bytes) {
    const inspected = inspect(petpeek, data.name, data.bytes, !data.options.length);
    kind = inspected.kind || kind;
    ({ files, fileCount } = inspected);
    // A picture in automatic mode, which petpeek-show shows as one.
    if (!data.options.length && !files) picture = pictureOf(petpeek, data.name, data.bytes);
    if (picture) kind = 'picture';
  }
  // The shown text is the report in the UTF-8 display form, made by the
  // same code that writes it to a terminal, in the character set the page
  // asks for; only the kinds that a screen shows otherwise, and disks and
  // tapes, whose files petpeek-show shows too, need it, and the same run
  // writes it beside the exact bytes. A disk's or a tape's report, and an
  // archive member's, is cut at the bound that the page gives; any other
  // file's is whole.
  const shownToo = engineFacts(petpeek).shownOtherwise.includes(kind) || Boolean(files && !data.options.length);
  if (shownToo && data.lowerUpper) petpeek._petpeek_page_lower_upper_set();
  const bound = data.member || files ? data.bound : null;
  const exact = runOnce(petpeek, data, tooLong.tell, shownToo, bound);
  const { shown, cut } = exact;
  if (tooLong.told()) return;
  const moved = [exact.stdout, exact.stderr];
  if (shown) moved.push(shown);
  if (picture) moved.push(picture.buffer);
  postMessage({ id: data.id, kind: 'done', fileKind: kind, status: exact.status, stdout: exact.stdout,
    stderr: exact.stderr, shown, cut, files, fileCount, picture, unreadable: !data.bytes,
    size: data.bytes ? data.bytes.byteLength : 0 },
  moved);
  makeAhead();
}

// One file of a disk or a tape: its report as petpeek-show --entry N
// shows it, in the display form, and the bytes that --bytes writes for
// it, which Save gives.
async function runDiskFile(data) {
  const tooLong = tooLongNotice(data.id);
  const petpeek = await takeInstance();
  const length = withFile(petpeek, data.name, data.bytes, (namePointer, bytesPointer, count) =>
    petpeek._petpeek_page_disk_file_bytes(namePointer, bytesPointer, count, data.entry - 1));
  if (length < 0) throw new Error('the disk has no such file');
  const start = petpeek._petpeek_page_disk_handed();
  const fileBytes = petpeek.HEAPU8.slice(start, start + length).buffer;
  // Its name as the disk's directory shows it, for a picture's name tail.
  const picture = pictureOf(petpeek, data.shownName || '', fileBytes, false);
  petpeek._petpeek_page_show_display_form();
  if (data.lowerUpper) petpeek._petpeek_page_lower_upper_set();
  const shown = runOnce(petpeek, { ...data, options: ['--entry', String(data.entry)] }, tooLong.tell);
  if (tooLong.told()) return;
  postMessage({ id: data.id, kind: 'done', fileKind: picture ? 'picture' : 'disk file', status: shown.status,
    stdout: shown.stdout, stderr: shown.stderr, shown: shown.stdout, fileBytes, picture, size: data.bytes.byteLength },
  [shown.stdout, shown.stderr, fileBytes, ...(picture ? [picture.buffer] : [])]);
  makeAhead();
}

// What the page takes from the engine once: the UTF-8 display form of
// each byte value, for the names that it shows (file names, archive
// members), and the facts above.
async function pageFacts() {
  const petpeek = await takeInstance();
  const table = [];
  for (let byte = 0; byte < 256; byte++) table.push(petpeek._petpeek_page_display_code_point(byte));
  return { table, ...engineFacts(petpeek) };
}

// Jobs run one after another, in the order they came: the page hands a
// worker its next file while it still works on the last.
let jobs = Promise.resolve();

self.onmessage = ({ data }) => {
  if (data.module) {
    compiledModule = data.module;
    if (data.ahead) makeAhead();
    return;
  }
  jobs = jobs.then(() => job(data));
};

async function job(data) {
  try {
    if (data.job === 'facts') {
      postMessage({ id: data.id, kind: 'facts', facts: await pageFacts() });
      makeAhead();
    } else if (data.job === 'archive') {
      const opened = await openArchive(data.name, data.bytes, data.archives, data.from, data.held, data.claims);
      postMessage({ id: data.id, ...opened },
        [opened.list, ...opened.members.filter((member) => member.bytes).map((member) => member.bytes.buffer)]);
    } else if (data.job === 'names') {
      postMessage({ id: data.id, kind: 'names', ...await namesAsked(data.names, data.values) });
      makeAhead();
    } else if (data.job === 'save') {
      const zip = await writeZip(data.files, data.when, data.archives);
      postMessage({ id: data.id, kind: 'saved', zip }, [zip]);
    } else if (data.job === 'disk-file') {
      await runDiskFile(data);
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
// petpeek_page_open_archive hands (web/archive_engine.cpp, which must
// match; the browser tests' archives read through it): the claim, the
// refusal of the whole file, the member list and each claimed member, its
// name as stored and as shown, its refusal, its size and its bytes, or
// null for those that the engine held back: it hands those of the claimed
// members from the one numbered from (0 for the first) on, up to held
// bytes of them, the first always. The claims' names come from the page,
// which has them, so that a worker that opens an archive makes no instance
// of the engine.
async function openArchive(name, bytes, archives, from, held, claims) {
  const petpeek = await instanceOf(createPetpeekArchives, archives);
  const namePointer = copyInText(petpeek, name);
  const [bytesPointer, count] = copyIn(petpeek, bytes);
  const length = petpeek._petpeek_page_open_archive(namePointer, bytesPointer, count, from, held);
  const start = petpeek._petpeek_page_handed();
  // Read where the engine left it: each piece is copied out of it once.
  const handed = petpeek.HEAPU8.subarray(start, start + length);
  const { number, piece, text } = blockReader(handed);
  const claim = claims[number()];
  const refusal = text();
  const list = piece();
  const members = [];
  for (let count = number(); count > 0; count--) {
    const member = { name: piece(), shown: text(), refusal: text(), size: number() };
    const withBytes = number();
    const held = piece();
    members.push({ ...member, bytes: withBytes ? held : null });
  }
  petpeek._free(bytesPointer);
  petpeek._free(namePointer);
  return { kind: 'archive', claim, refusal, list: list.buffer, members };
}

const utf8 = new TextDecoder('utf-8');

// Save all's zip, written by the engine: each report under its path.
async function writeZip(files, when, archives) {
  const petpeek = await instanceOf(createPetpeekArchives, archives);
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
// which the page opens archives and gzipped files, and the shell word of
// each name and option value that a shown command holds.
async function namesAsked(names, values) {
  const petpeek = await takeInstance();
  const each = (list, ask) => list.map((text) => {
    const [pointer, count] = copyIn(petpeek, new TextEncoder().encode(text + '\0'));
    const answer = ask(pointer, count - 1);
    petpeek._free(pointer);
    return answer;
  });
  const word = (optionValue) => (pointer, count) =>
    petpeek.UTF8ToString(petpeek._petpeek_page_shell_word(pointer, count, optionValue));
  return {
    claims: each(names, (pointer) => engineFacts(petpeek).claims[petpeek._petpeek_page_name_claim(pointer)]),
    words: each(names, word(0)),
    valueWords: each(values, word(1)),
  };
}
