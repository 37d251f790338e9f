// The Linux build's program that a test compares the module with. Without
// it the test says so and ends as skipped (77, its SKIP_RETURN_CODE), as
// the Windows preset's comparisons do, unless TEXTCIPHER_LINUX_BUILD_REQUIRED
// is set (tools/test sets it), where it fails.
'use strict';
const fs = require('fs');
const path = require('path');

module.exports = (program) => {
  if (fs.existsSync(program)) return program;
  const message = `no Linux ${path.basename(program)} at ${program}: build the Linux preset (gcc) first`;
  if (process.env.TEXTCIPHER_LINUX_BUILD_REQUIRED) {
    console.error(message);
    process.exit(1);
  }
  console.log(`skipped, ${message}`);
  process.exit(77);
};
