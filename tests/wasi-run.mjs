// Runs a WASI program under node, as an emulator runs a cross build's
// program:
//   node --no-warnings --experimental-wasi-unstable-preview1 tests/wasi-run.mjs PROGRAM [ARGUMENT]...
// The working folder is preopened as ".", so the program finds its files
// by relative names; standard input, output and error are node's own, and the
// program's exit status is node's. The folder is given to node as "." too,
// not by its name: process.cwd() decodes a name that is not UTF-8 lossily,
// and node's WASI then finds no such folder.
import { readFile } from 'node:fs/promises';
import { WASI } from 'node:wasi';
import process from 'node:process';

const [program, ...args] = process.argv.slice(2);
const wasi = new WASI({
  version: 'preview1',
  args: [program, ...args],
  env: {},
  preopens: { '.': '.' },
  returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(program));
const imports = wasi.getImportObject ? wasi.getImportObject() : { wasi_snapshot_preview1: wasi.wasiImport };
const instance = await WebAssembly.instantiate(module, imports);
process.exitCode = wasi.start(instance);
