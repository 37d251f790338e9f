// The module API: window.textcipher in the page, the module's api under
// Node. A failure's message comes as the exception carries it.
// The module's results and the fields' texts as strings: a broken sequence
// one U+FFFD, a byte-order mark kept as the character it is. Node's
// TextDecoder is several times slower than its Buffer's decoding, and
// ASCII, a ciphertext text, is the fastest Buffer decodes; the browser's
// TextDecoder has that speed itself.
Module['textOf'] = (() => {
  const utf8 = new TextDecoder('utf-8', {ignoreBOM: true});
  if (!ENVIRONMENT_IS_NODE) return (bytes) => utf8.decode(bytes);
  return (bytes, ascii) => (ascii ? Buffer.from(bytes.buffer, bytes.byteOffset, bytes.length).toString('ascii')
    : utf8.decode(bytes));
})();

Module['api'] = (() => {
  const call = (routine, text, options = {}) => {
    // The key text goes in as UTF-8 bytes, which the module copies and
    // wipes, and these are zeroed after the call; null gives the module's
    // default key text.
    const keyText = options.keyText === undefined ? null : new TextEncoder().encode(String(options.keyText));
    const encoding = options.encoding === undefined ? '' : String(options.encoding);
    const result = Module[routine](String(text), keyText, encoding);
    if (keyText !== null) keyText.fill(0);
    if ('error' in result) throw new Error(result.error);
    return result.text;
  };
  return Object.freeze({
    encrypt: (text, options) => call('encrypt', text, options),
    decrypt: (ciphertextText, options) => call('decrypt', ciphertextText, options),
    // The AES block routines this module runs, named as the command line's
    // --version names them.
    get implementation() { return Module['implementation'](); },
  });
})();
