// The key text leaves no copy in the module's memory once a call of the API
// has returned: every room of ours that held it is overwritten before it is
// released. Usage: node wipe.js MODULE_JS
'use strict';
const [moduleJs] = process.argv.slice(2);

require(moduleJs)().ready.then((module) => {
  // Longer than a string's inline room and than a key, in every form it takes.
  const keyText = 'a key text that no other string in memory holds 4f1c';
  // Failures too, refused key texts among them: a set that lacks a
  // character of the key text may have converted all before it.
  // routine, text, options, whether it fails, the key text given
  const cases = [
    ['encrypt', 'Hello', {}, false],
    ['encrypt', 'Gr\u00fc\u00dfe', { encoding: 'windows-1252' }, false],
    ['encrypt', '\u0395\u03bb\u03bb\u03ac\u03b4\u03b1', { encoding: 'windows-1252' }, true],
    ['encrypt', 'Hello', { encoding: 'windows-1252' }, true, `${keyText}\u03a9`],
    ['decrypt', '05000000FDF95B65B39675502AD10BD19081EFE2', {}, false],
    ['decrypt', '05000000FDF95B65B39675502AD10BD19081EFE2', { encoding: 'CP932' }, true, `${keyText}\u20ac`],
    ['decrypt', '12G4', {}, true],
  ];
  const needle = Buffer.from(keyText, 'utf8');
  let failures = 0;
  for (const [routine, text, options, fails, given = keyText] of cases) {
    let failed = false;
    try {
      module.api[routine](text, { ...options, keyText: given });
    } catch {
      // A failure wipes as a result does.
      failed = true;
    }
    if (failed !== fails) {
      console.error(`${routine} ${JSON.stringify(options)}: ${failed ? 'failed' : 'did not fail'}`);
      ++failures;
    }
    if (Buffer.from(module.HEAPU8.buffer).indexOf(needle) !== -1) {
      console.error(`${routine} ${JSON.stringify(options)}: the key text is still in the module's memory`);
      ++failures;
    }
  }
  process.exitCode = failures === 0 ? 0 : 1;
});
