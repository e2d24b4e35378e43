// Text for the screen: names and reports in the engine's display form,
// sizes in words, and the paths that names make.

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

function baseName(path) {
  return path.slice(path.lastIndexOf('/') + 1);
}

// A path inside the saved archive: no empty, "." or ".." parts, so that
// unpacking it can never write outside its folder.
function safePath(path) {
  return path.split('/').filter((part) => part && part !== '.' && part !== '..').join('/') || 'unnamed';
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
