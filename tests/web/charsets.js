// The page's character sets against the Linux build's: every character of
// the Basic Multilingual Plane and a few beyond, encrypted under each set by
// the module and by textcipher-cli, must give the same ciphertext texts,
// each character the command line refuses as one the set lacks in a "?"'s
// place, and the module must refuse those alone in the command line's
// words (asked of a sample); and every sequence of one, two (from a byte
// 0x80 up) and, for EUC-JP, three bytes must decrypt to the same text. The
// sets are those the page offers, and ISO-2022-JP and GB18030 (its
// four-byte sequences too).
// Usage: node charsets.js MODULE_JS LINUX_CLI PAGE_CHARSETS
'use strict';
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const linuxProgram = require('./linux-build.js');
const [moduleJs, cli, pageCharsets] = process.argv.slice(2);
const linuxCli = linuxProgram(cli);

const offered = fs.readFileSync(pageCharsets, 'ascii').split('\n').map((line) => line.trim())
  .filter((line) => line !== '' && !line.startsWith('#'));
const sets = [...offered, 'ISO-2022-JP', 'GB18030'];

// Records of the command line, NUL-separated: the texts in UTF-8.
const linux = (command, records, encoding) => execFileSync(linuxCli, ['-z', command], {
  input: Buffer.concat(records.map((r) => Buffer.concat([Buffer.from(r, command === 'encrypt' ? 'utf8' : 'ascii'), Buffer.from([0])]))),
  env: { ...process.env, TEXTCIPHER_ENCODING: encoding, TEXTCIPHER_KEY_TEXT: '731' },
  maxBuffer: 1 << 28,
}).toString('utf8').split('\0').slice(0, records.length);

const lackingMessage = (encoding) => `the text has characters that "${encoding}" cannot carry`;

// The characters of records the command line refuses under encoding as
// lacking from the set, asked one character a record.
const lackingOnLinux = (records, encoding) => {
  const singles = [...new Set(records.flatMap((r) => [...r]))];
  const run = spawnSync(linuxCli, ['-z', 'encrypt'], {
    input: Buffer.concat(singles.map((c) => Buffer.from(`${c}\0`, 'utf8'))),
    env: { ...process.env, TEXTCIPHER_ENCODING: encoding, TEXTCIPHER_KEY_TEXT: '731' },
    maxBuffer: 1 << 28,
  });
  const stderr = run.stderr.toString('utf8');
  const refused = [...stderr.matchAll(/^textcipher-cli: (\d+): (.*)$/gm)].map((m) => {
    if (m[2] !== lackingMessage(encoding)) throw new Error(`${encoding}: ${m[0]}`);
    return singles[Number(m[1]) - 1];
  });
  if (run.status !== (refused.length === 0 ? 0 : 1)) throw new Error(`${encoding}: status ${run.status}: ${stderr}`);
  return new Set(refused);
};

const characters = [];
for (let point = 1; point < 0x10000; point += 256) {
  let line = '';
  for (let p = point; p < point + 256 && p < 0x10000; ++p) {
    if (p < 0xD800 || p > 0xDFFF) line += String.fromCodePoint(p);
  }
  characters.push(line);
}
characters.push('\u{10000}\u{1F600}\u{20000}\u{20087}\u{20089}\u{200CC}\u{215D7}\u{2298F}\u{241FE}\u{2A6D6}\u{10FFFF}');

// Byte strings, carried as ISO-8859-1 into their ciphertext texts.
const byteStrings = (set) => {
  const strings = [];
  const all = (prefix, from, to) => {
    let line = '';
    for (let b = from; b <= to; ++b) line += prefix + String.fromCharCode(b);
    return line;
  };
  strings.push(all('', 1, 255));
  for (let lead = 0x80; lead <= 0xFF; ++lead) strings.push(all(String.fromCharCode(lead), 1, 255));
  if (set === 'ISO-2022-JP') {
    for (let lead = 0x21; lead <= 0x7E; ++lead) strings.push(`\x1B$B${all(String.fromCharCode(lead), 0x21, 0x7E)}`);
    strings.push(`\x1B(J${all('', 1, 127)}`, `\x1B$@${all('', 1, 127)}`, '\x1B(', 'a\x1B$');
  }
  if (set === 'GB18030') {
    const digits = (prefix) => all(prefix, 0x30, 0x39);
    for (const lead of [0x81, 0x82, 0x83, 0x84, 0x85, 0x90, 0xE3, 0xE4, 0xFE]) {
      for (let second = 0x30; second <= 0x39; ++second) {
        let line = '';
        for (let third = 0x81; third <= 0xFE; ++third) line += digits(String.fromCharCode(lead, second, third));
        strings.push(line);
      }
    }
  }
  if (set === 'EUC-JP') {
    for (let second = 0xA1; second <= 0xFE; ++second) strings.push(all(`\x8F${String.fromCharCode(second)}`, 0xA1, 0xFE));
  }
  return strings;
};

require(moduleJs)().ready.then((module) => {
  let failures = 0;
  const compare = (what, set, linuxTexts, webTexts) => {
    const differing = linuxTexts.findIndex((text, i) => text !== webTexts[i]);
    if (differing !== -1) {
      ++failures;
      const [a, b] = [String(linuxTexts[differing]), String(webTexts[differing])];
      let at = 0;
      while (at < a.length && a[at] === b[at]) ++at;
      const around = (text) => JSON.stringify(text.slice(Math.max(0, at - 4), at + 12));
      console.error(`${set}, ${what}, record ${differing} from ${at}: Linux ${around(a)}, module ${around(b)}`);
    }
  };
  for (const set of sets) {
    const options = { encoding: set };
    const lacking = lackingOnLinux(characters, set);
    const carried = characters.map((t) => [...t].map((c) => (lacking.has(c) ? '?' : c)).join(''));
    compare('encrypting', set, linux('encrypt', carried, set), carried.map((t) => module.api.encrypt(t, options)));
    const refusal = (c) => {
      try {
        module.api.encrypt(c, options);
        return null;
      } catch (e) {
        return e.message;
      }
    };
    // Each refusal is costly: every letter of the sets of one byte and
    // their punctuation is asked, of the rest one in 31.
    const asked = (point) => point < 0x800 || (point >= 0x2000 && point < 0x2300) || point % 31 === 0;
    const singles = characters.flatMap((t) => [...t]).filter((c) => asked(c.codePointAt(0)));
    compare('refusing', set, singles.map((c) => (lacking.has(c) ? lackingMessage(set) : null)), singles.map(refusal));
    const ciphertexts = byteStrings(set).map((b) => module.api.encrypt(b, { encoding: 'ISO-8859-1' }));
    compare('decrypting', set, linux('decrypt', ciphertexts, set), ciphertexts.map((c) => module.api.decrypt(c, options)));
  }
  console.log(`${sets.length} character sets, ${failures} differing`);
  process.exitCode = failures === 0 ? 0 : 1;
});
