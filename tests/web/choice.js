// Which module Node takes through textcipher.js: the SIMD one on this
// engine, which runs SIMD, and the scalar one where WebAssembly.validate
// refuses SIMD; and what each module names as its block routines.
// Usage: node choice.js CHOOSER_JS SIMD_JS SCALAR_JS
'use strict';
const [chooser, simdJs, scalarJs] = process.argv.slice(2);
const vector = 'vector permute (WebAssembly SIMD)';

// Each time from the files, so that the choice is made again.
const implementation = async (moduleJs) => {
  for (const path of Object.keys(require.cache)) delete require.cache[path];
  const module = await require(moduleJs)().ready;
  return module.api.implementation;
};

(async () => {
  let failures = 0;
  const expect = async (what, moduleJs, expected) => {
    const named = await implementation(moduleJs);
    if (named !== expected) {
      console.error(`${what}: ${JSON.stringify(named)}, not ${JSON.stringify(expected)}`);
      ++failures;
    }
  };
  await expect('the SIMD module', simdJs, vector);
  await expect('the scalar module', scalarJs, 'bitsliced');
  await expect('the module of an engine with SIMD', chooser, vector);
  // An engine without SIMD, as far as the choice can tell: 0xFD begins
  // every SIMD instruction, and the module it asks about has no other.
  const validate = WebAssembly.validate;
  WebAssembly.validate = (bytes) => !new Uint8Array(bytes).includes(0xFD) && validate(bytes);
  await expect('the module of an engine without SIMD', chooser, 'bitsliced');
  WebAssembly.validate = validate;
  process.exitCode = failures === 0 ? 0 : 1;
})();
