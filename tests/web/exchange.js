// The Linux build's exchange set through the module's API under Node: each
// text and key text (bytes, carried as ISO-8859-1, which maps each byte to
// the character of that number) must give the Linux ciphertext text byte
// for byte, and decrypt to the text again; each malformed ciphertext text
// must fail with the Linux build's message, or decrypt as there.
// Usage: node exchange.js MODULE_JS LINUX_EXCHANGE_SET
'use strict';
const { execFileSync } = require('child_process');
const linuxProgram = require('./linux-build.js');
const [moduleJs, exchangeSet] = process.argv.slice(2);
const linuxExchangeSet = linuxProgram(exchangeSet);

const latin1 = (hex) => Buffer.from(hex ?? '', 'hex').toString('latin1');
const lines = execFileSync(linuxExchangeSet, { maxBuffer: 1 << 28 }).toString('ascii').trim().split('\n');
// What the window shows: the text up to its first zero byte.
const shown = (text) => text.split('\0')[0];

const outcome = (call) => {
  try {
    return `=${call()}`;
  } catch (e) {
    return `!${e.message}`;
  }
};

require(moduleJs)().ready.then((module) => {
  let failures = 0;
  let encrypted = 0;
  let malformed = 0;
  const differ = (i, linux, web) => {
    if (++failures <= 5) console.error(`entry ${i}: Linux ${JSON.stringify(linux)}, module ${JSON.stringify(web)}`);
  };
  for (const [i, line] of lines.entries()) {
    const fields = line.split(' ');
    if (fields[0] === 'decrypt') {
      const [, ciphertextHex, keyTextHex, linux] = fields;
      const options = { keyText: latin1(keyTextHex), encoding: 'ISO-8859-1' };
      const expected = linux[0] + shown(latin1(linux.slice(1)));
      const web = outcome(() => module.api.decrypt(latin1(ciphertextHex), options));
      malformed += linux[0] === '!';
      if (web !== expected) differ(i, expected, web);
      continue;
    }
    const [textHex, keyTextHex, linux] = fields;
    const options = { keyText: latin1(keyTextHex), encoding: 'ISO-8859-1' };
    const text = latin1(textHex);
    const web = module.api.encrypt(text, options);
    ++encrypted;
    if (web !== linux || module.api.decrypt(web, options) !== shown(text)) differ(i, linux, web);
  }
  console.log(`${encrypted} ciphertext texts and ${malformed} failures of malformed ones, ${failures} differing`);
  process.exitCode = failures === 0 && encrypted === 3000 && malformed > 0 ? 0 : 1;
});
