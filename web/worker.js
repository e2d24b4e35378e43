// Runs petpeek once in a worker of its own: a fresh instance of the module
// gets the file under its own name, the command line, and standard output
// and standard error kept byte for byte.
'use strict';

// Past the page's limit the rest of the output is dropped; the page ends
// the worker when it hears of it.
function byteSink(limit, onLimit) {
  const chunks = [];
  let length = 0;
  return {
    append(bytes) {
      if (length + bytes.length > limit) {
        onLimit();
        return;
      }
      chunks.push(bytes.slice());
      length += bytes.length;
    },
    take() {
      const all = new Uint8Array(length);
      let at = 0;
      for (const chunk of chunks) {
        all.set(chunk, at);
        at += chunk.length;
      }
      return all.buffer;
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

function run(petpeek, data, limit) {
  let told = false;
  const tooLong = () => {
    if (!told) postMessage({ kind: 'too-long' });
    told = true;
  };
  const out = byteSink(limit, tooLong);
  const err = byteSink(limit, tooLong);
  capture(petpeek, 1, out);
  capture(petpeek, 2, err);
  // A folder of its own, so that no name can meet /dev, /tmp or /proc.
  petpeek.FS.mkdir('/files');
  petpeek.FS.chdir('/files');
  if (data.bytes) petpeek.FS.writeFile(data.name, new Uint8Array(data.bytes));
  const status = petpeek.callMain([...data.options, data.name]);
  const stdout = out.take();
  const stderr = err.take();
  postMessage({ kind: 'done', status, stdout, stderr }, [stdout, stderr]);
}

// The page starts each worker ahead of its file and hands it the compiled
// module first; the instance made from it waits, untouched, for one file.
let instance = null;
let outputLimit = 0;
self.onmessage = async ({ data }) => {
  try {
    if (data.module) {
      outputLimit = data.outputLimit;
      instance = createPetpeek({
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(data.module, imports).then((made) => receive(made, data.module));
          return {};
        },
      });
      return;
    }
    run(await instance, data, outputLimit);
  } catch (error) {
    postMessage({ kind: 'failed', message: String(error && error.message ? error.message : error) });
  }
};
