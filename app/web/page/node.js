// The module under Node (textcipher.js beside both modules): the SIMD one
// where this engine runs SIMD, else the scalar one.
'use strict';
const runsSimd = require('./simd.js');

module.exports = require(runsSimd() ? './textcipher-simd.js' : './textcipher-scalar.js');
