// The Linux build's exchange set through the module's API under Node: each
// text and key text (bytes, carried as ISO-8859-1, which maps each byte to
// the character of that number) must give the Linux ciphertext text byte
// for byte, and decrypt to the text again.
// Usage: node exchange.js MODULE_JS LINUX_EXCHANGE_SET
'use strict';
const { execFileSync } = require('child_process');
const [moduleJs, linuxExchangeSet] = process.argv.slice(2);

const latin1 = (hex) => Buffer.from(hex, 'hex').toString('latin1');
const lines = execFileSync(linuxExchangeSet, { maxBuffer: 1 << 28 }).toString('ascii').trim().split('\n');

require(moduleJs)().ready.then((module) => {
  let failures = 0;
  for (const [i, line] of lines.entries()) {
    const [textHex, keyTextHex, linux] = line.split(' ');
    const options = { keyText: latin1(keyTextHex ?? ''), encoding: 'ISO-8859-1' };
    const text = latin1(textHex ?? '');
    const web = module.api.encrypt(text, options);
    // What the window shows: the text up to its first zero byte.
    const shown = text.split('\0')[0];
    if (web !== linux || module.api.decrypt(web, options) !== shown) {
      if (++failures <= 5) console.error(`entry ${i}: Linux ${linux}, module ${web}`);
    }
  }
  console.log(`${lines.length} entries, ${failures} differing`);
  process.exitCode = failures === 0 && lines.length === 3000 ? 0 : 1;
});
