// Runs petpeek in a worker: for each file a fresh instance of the module
// gets the file under its own name, the command line, and standard output
// and standard error kept byte for byte. A worker can instead open a zip.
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

function fileKind(petpeek, name, bytes) {
  const view = new Uint8Array(bytes);
  const nameBytes = new TextEncoder().encode(name + '\0');
  const namePointer = petpeek._malloc(nameBytes.length);
  petpeek.HEAPU8.set(nameBytes, namePointer);
  const bytesPointer = petpeek._malloc(Math.max(view.length, 1));
  petpeek.HEAPU8.set(view, bytesPointer);
  const kind = petpeek._petpeek_page_file_kind(namePointer, bytesPointer, view.length);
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
    } else if (data.job === 'zip') {
      postMessage({ id: data.id, ...openZip(new Uint8Array(data.bytes), data.limits) });
    } else {
      await run(data);
    }
  } catch (error) {
    if (error instanceof TooLong) return;
    postMessage({ id: data.id, kind: 'failed', message: String(error && error.message ? error.message : error) });
  }
}

// A zip's members, each as bytes or as a one-line reason it is not shown.
// The central directory says where each member is; fflate inflates it, in
// slices, so that a member that inflates past its limit stops there.
function openZip(zip, limits) {
  const view = new DataView(zip.buffer, zip.byteOffset, zip.byteLength);
  const u16 = (at) => view.getUint16(at, true);
  const u32 = (at) => view.getUint32(at, true);
  // The end record is in the last 64 KiB and 22 bytes (its comment).
  let end = -1;
  for (let at = zip.length - 22; at >= Math.max(0, zip.length - 22 - 0xFFFF); at--) {
    if (u32(at) === 0x06054B50) {
      end = at;
      break;
    }
  }
  if (end < 0) return { kind: 'zip', error: 'This is not a zip archive, or its end is missing (a cut-off download?).' };
  const count = u16(end + 10);
  let at = u32(end + 16);
  if (count === 0xFFFF || at === 0xFFFFFFFF) return { kind: 'zip', error: 'This zip is in the ZIP64 form, which the page does not open.' };
  if (count > limits.members) {
    return { kind: 'zip', error: `This zip holds ${count} members, more than the page opens (${limits.members}).` };
  }
  const members = [];
  let total = 0;
  for (let index = 0; index < count; index++) {
    if (at + 46 > end || u32(at) !== 0x02014B50) {
      return { kind: 'zip', error: 'The directory of this zip is damaged.', members };
    }
    const flags = u16(at + 8);
    const method = u16(at + 10);
    const crc = u32(at + 16);
    const packed = u32(at + 20);
    const size = u32(at + 24);
    const nameLength = u16(at + 28);
    const skip = nameLength + u16(at + 30) + u16(at + 32);
    const local = u32(at + 42);
    const name = zip.slice(at + 46, at + 46 + nameLength);
    at += 46 + skip;
    // Folders are only the paths of the members inside them.
    if (name.length && name[name.length - 1] === 0x2F) continue;
    const member = { name, size };
    members.push(member);
    if (flags & 1) {
      member.error = 'This member is encrypted; the page does not open encrypted members.';
      continue;
    }
    if (method !== 0 && method !== 8) {
      member.error = `This member is compressed by method ${method}, which the page does not open.`;
      continue;
    }
    if (local + 30 > zip.length || u32(local) !== 0x04034B50) {
      member.error = 'This member is missing from the archive (it is cut off or damaged).';
      continue;
    }
    const start = local + 30 + u16(local + 26) + u16(local + 28);
    if (start + packed > zip.length) {
      member.error = 'This member is cut off: the archive ends inside it.';
      continue;
    }
    const room = Math.min(limits.member, limits.total - total);
    const bytes = unpack(zip.subarray(start, start + packed), method, room);
    if (bytes === 'too-large') {
      member.error = room < limits.member
        ? `The members of this zip unpack to more than the page holds (${limits.total / 1048576} MiB in all).`
        : `This member unpacks to more than ${limits.member / 1048576} MiB, the page's limit for one member.`;
      continue;
    }
    if (bytes === 'broken' || crc32(bytes) !== crc) {
      member.error = 'This member is damaged: it does not unpack to the bytes the archive records.';
      continue;
    }
    total += bytes.length;
    member.bytes = bytes;
  }
  return { kind: 'zip', members };
}

function unpack(packed, method, room) {
  if (method === 0) return packed.length > room ? 'too-large' : packed.slice();
  const chunks = [];
  let length = 0;
  let over = false;
  const inflater = new fflate.Inflate((chunk) => {
    length += chunk.length;
    if (length > room) over = true;
    else chunks.push(chunk);
  });
  try {
    // Small slices: deflate turns 4 KiB into at most about 4 MiB, so a
    // bomb is stopped close to the limit.
    for (let at = 0; at < packed.length && !over; at += 4096) {
      inflater.push(packed.subarray(at, at + 4096), at + 4096 >= packed.length);
    }
    if (!packed.length) inflater.push(packed, true);
  } catch (error) {
    return over ? 'too-large' : 'broken';
  }
  if (over) return 'too-large';
  const all = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    all.set(chunk, at);
    at += chunk.length;
  }
  return all;
}

// The archive's check on each member's bytes, the CRC-32 of zip.
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let crc = 0xFFFFFFFF;
  for (let i = 0; i < bytes.length; i++) crc = CRC_TABLE[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
  return (crc ^ 0xFFFFFFFF) >>> 0;
}
