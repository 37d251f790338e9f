// The module's encrypt on a 1 MiB text under Node, for bench/compare: runs
// it for at least MIN_TIME seconds and prints one repetition as Google
// Benchmark's JSON does, named BM_Web_EncryptTextToHex/1048576.
// Usage: node web-encrypt.js MODULE_JS MIN_TIME
'use strict';
const [moduleJs, minTime] = process.argv.slice(2);
const size = 1 << 20;

// Printable ASCII, one byte a character in UTF-8, as the native case's
// bytes are one a byte.
let seed = 3;
const text = Array.from({ length: size }, () => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return String.fromCharCode(0x20 + (seed >> 16) % 95);
}).join('');

require(moduleJs)().ready.then((module) => {
  module.api.encrypt(text);  // the first call grows the module's memory
  let iterations = 0;
  const start = process.hrtime.bigint();
  let seconds = 0;
  while (seconds < Number(minTime)) {
    if (module.api.encrypt(text).length !== 8 + 2 * size) throw new Error('not the whole text');
    ++iterations;
    seconds = Number(process.hrtime.bigint() - start) / 1e9;
  }
  console.log(JSON.stringify({
    context: {},
    benchmarks: [{ run_name: `BM_Web_EncryptTextToHex/${size}`, run_type: 'iteration', iterations,
      real_time: (seconds / iterations) * 1e9, time_unit: 'ns', bytes_per_second: (size * iterations) / seconds }],
  }));
});
