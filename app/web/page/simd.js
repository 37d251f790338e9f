// Whether this engine runs WebAssembly SIMD, so the SIMD module: it
// validates a module whose one function holds a SIMD instruction
// (v128.const, then drop). Inlined into the page; a module under Node.
const textcipherRunsSimd = () => WebAssembly.validate(new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 10, 23, 1, 21, 0, 253, 12,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 26, 11]));
if (typeof module === 'object') module.exports = textcipherRunsSimd;
