// The module API: window.textcipher in the page, the module's api under
// Node. A failure's message comes as the exception carries it.
Module['api'] = (() => {
  const call = (routine, text, options = {}) => {
    const keyText = options.keyText === undefined ? '731' : String(options.keyText);
    const encoding = options.encoding === undefined ? '' : String(options.encoding);
    const result = Module[routine](String(text), keyText, encoding);
    if ('error' in result) throw new Error(result.error);
    return result.text;
  };
  return Object.freeze({
    encrypt: (text, options) => call('encrypt', text, options),
    decrypt: (ciphertextText, options) => call('decrypt', ciphertextText, options),
  });
})();
