// The key text leaves no copy in the module's memory once a call of the API
// has returned: every room of ours that held it is overwritten before it is
// released. Usage: node wipe.js MODULE_JS
'use strict';
const [moduleJs] = process.argv.slice(2);

require(moduleJs)().ready.then((module) => {
  // Longer than a string's inline room and than a key, in every form it takes.
  const keyText = 'a key text that no other string in memory holds 4f1c';
  const cases = [
    ['encrypt', 'Hello', {}],
    ['encrypt', 'Gr\u00fc\u00dfe', { encoding: 'windows-1252' }],
    ['decrypt', '05000000FDF95B65B39675502AD10BD19081EFE2', {}],
    ['decrypt', '12G4', {}],
  ];
  const needle = Buffer.from(keyText, 'utf8');
  let failures = 0;
  for (const [routine, text, options] of cases) {
    try {
      module.api[routine](text, { ...options, keyText });
    } catch {
      // A failure wipes as a result does.
    }
    if (Buffer.from(module.HEAPU8.buffer).indexOf(needle) !== -1) {
      console.error(`${routine} ${JSON.stringify(options)}: the key text is still in the module's memory`);
      ++failures;
    }
  }
  process.exitCode = failures === 0 ? 0 : 1;
});
