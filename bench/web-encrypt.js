// The modules' encrypt on a 1 MiB text under Node, for bench/compare, beside
// the same job done without the module, as a script on Node would do it:
// with Node's own OpenSSL (crypto's aes-128-ecb) and with @noble/ciphers'
// ECB, each with the module's header, zero fill, key from the key text and
// upper-case hex. One repetition of each case, in a random order, each in
// a process of its own (so that none inherits another's garbage), timed for
// at least MIN_TIME seconds after as long a warm-up; all must give the same
// ciphertext text. Printed as
// Google Benchmark's JSON does: BM_Web_EncryptTextToHex_NAME/1048576 for a
// module, BM_Web_NodeCrypto/1048576 and BM_Web_Noble/1048576. @noble/ciphers
// comes from PEERS_DIR/node_modules; without it its case is left out, and
// says so.
// Usage: node web-encrypt.js MIN_TIME PEERS_DIR NAME=MODULE_JS...
'use strict';
const { execFileSync } = require('child_process');
const crypto = require('crypto');
const path = require('path');
const { pathToFileURL } = require('url');

const size = 1 << 20;
const keyText = '731';

// As the text routines make them: the key text's first 16 bytes, zero
// filled; the text's length in four bytes, little-endian, then its blocks,
// the last one zero filled.
const key = Buffer.alloc(16);
Buffer.from(keyText, 'utf8').copy(key);
const framed = (text) => {
  const bytes = Buffer.from(text, 'utf8');
  const header = Buffer.alloc(4);
  header.writeUInt32LE(bytes.length);
  const blocks = Buffer.alloc(Math.ceil(bytes.length / 16) * 16);
  bytes.copy(blocks);
  return { header, blocks };
};
const hex = (parts) => Buffer.concat(parts).toString('hex').toUpperCase();

const nodeCrypto = async () => (text) => {
  const { header, blocks } = framed(text);
  const cipher = crypto.createCipheriv('aes-128-ecb', key, null);
  cipher.setAutoPadding(false);
  return hex([header, cipher.update(blocks), cipher.final()]);
};

const nobleAes = (peersDir) => {
  try {
    return require.resolve('@noble/ciphers/aes.js', { paths: [path.resolve(peersDir)] });
  } catch {
    return null;
  }
};

const noble = async (peersDir) => {
  const { ecb } = await import(pathToFileURL(nobleAes(peersDir)).href);
  return (text) => {
    const { header, blocks } = framed(text);
    return hex([header, ecb(key, { disablePadding: true }).encrypt(blocks)]);
  };
};

const moduleCase = async (moduleJs) => {
  const textcipher = await require(path.resolve(moduleJs))().ready;
  return (text) => textcipher.api.encrypt(text, { keyText });
};

// One case, in this process: its digest of the ciphertext text and its
// repetition.
const run = async (name, make, minTime) => {
  // Printable ASCII, one byte a character in UTF-8, as the native case's
  // bytes are one a byte.
  let seed = 3;
  const text = Array.from({ length: size }, () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return String.fromCharCode(0x20 + (seed >> 16) % 95);
  }).join('');
  const encrypt = await make();
  const digest = crypto.createHash('sha256').update(encrypt(text)).digest('hex');
  // Warmed up as long as it is timed: the engine optimises a script's
  // cipher only after some calls, and the first calls grow what they grow.
  const repeat = () => {
    let iterations = 0;
    const start = process.hrtime.bigint();
    let seconds = 0;
    while (seconds < minTime) {
      if (encrypt(text).length !== 8 + 2 * size) throw new Error('not the whole text');
      ++iterations;
      seconds = Number(process.hrtime.bigint() - start) / 1e9;
    }
    return { iterations, seconds };
  };
  repeat();
  const { iterations, seconds } = repeat();
  return { digest, benchmark: { run_name: `${name}/${size}`, run_type: 'iteration', iterations,
    real_time: (seconds / iterations) * 1e9, time_unit: 'ns', bytes_per_second: (size * iterations) / seconds } };
};

const cases = (peersDir, modules) => {
  const all = modules.map((named) => {
    const [name, moduleJs] = named.split(/=(.*)/s);
    return [`BM_Web_EncryptTextToHex_${name}`, () => moduleCase(moduleJs)];
  });
  all.push(['BM_Web_NodeCrypto', nodeCrypto]);
  if (nobleAes(peersDir) !== null) all.push(['BM_Web_Noble', () => noble(peersDir)]);
  return all;
};

const [first, ...rest] = process.argv.slice(2);
if (first === '--case') {
  const [index, minTime, peersDir, ...modules] = rest;
  const [name, make] = cases(peersDir, modules)[Number(index)];
  run(name, make, Number(minTime)).then((result) => console.log(JSON.stringify(result)));
} else {
  const [peersDir, ...modules] = rest;
  const order = cases(peersDir, modules).map((_, i) => i);
  if (nobleAes(peersDir) === null) {
    console.error(`web-encrypt.js: no @noble/ciphers in ${path.resolve(peersDir)}/node_modules, its case left out`);
  }
  for (let i = order.length - 1; i > 0; --i) {
    const j = Math.floor(Math.random() * (i + 1));
    [order[i], order[j]] = [order[j], order[i]];
  }
  const results = order.map((i) => JSON.parse(execFileSync(process.execPath,
    [__filename, '--case', String(i), first, peersDir, ...modules], { encoding: 'utf8' })));
  if (new Set(results.map((r) => r.digest)).size !== 1) throw new Error('the cases give different ciphertext texts');
  console.log(JSON.stringify({ context: {}, benchmarks: results.map((r) => r.benchmark) }));
}
