// The page's part of the host: the toolkit's event loop, reporting clicks,
// text entering a field, the settings area's changes and the viewport to
// the host, which does the rest. The page carries the form's markup, so it
// is drawn and takes typing from the start; the module loads meanwhile, and
// what the host must answer (a click, a paste) waits for it, in order.
const panel = document.getElementById('window');
const formElement = panel.querySelector('.form');
// Until the host places the form: the column where its rule gives it, as
// the markup says, and the designed window where the start styles put it.
const columnMedia = matchMedia(formElement.dataset.columnMedia);
const startLayout = () => { panel.dataset.layout = columnMedia.matches ? 'column' : 'designed'; };
columnMedia.addEventListener('change', startLayout);
startLayout();
// The first control (autofocus) with its text selected, as a keyboard's
// entry selects it: the selection set before the browser focuses it, which
// asks for no layout before the first frame's.
const firstControl = formElement.querySelector('[autofocus]');
if (firstControl instanceof HTMLInputElement) firstControl.setSelectionRange(0, firstControl.value.length);
const encoding = document.getElementById('encoding');
const remembered = (() => { try { return localStorage.getItem('textcipher.encoding'); } catch { return null; } })();
if (remembered !== null && [...encoding.options].some((option) => option.value === remembered)) {
  encoding.value = remembered;
}

// What waits for the module, carried out in order once it is ready.
let started = null;
const waiting = [];
const once = (action) => (started ? action(started) : waiting.push(action));
const keyText = document.getElementById('keyText');
const emptyKeyText = document.getElementById('emptyKeyText');
// Hands the host the key text for one call: null when none is set, so
// the default; else its UTF-8, which the host copies and wipes, and which
// is zeroed here after the call. The key text is never stored.
const withKeyText = (call) => {
  const setting = emptyKeyText.checked ? new Uint8Array(0)
    : keyText.value === '' ? null : new TextEncoder().encode(keyText.value);
  try {
    return call(setting);
  } finally {
    if (setting !== null) setting.fill(0);
  }
};
for (const button of formElement.querySelectorAll('button')) {
  button.addEventListener('click', () => once(({ page }) => withKeyText((setting) => page.click(button.id, setting))));
}
for (const edit of formElement.querySelectorAll('input')) {
  edit.addEventListener('beforeinput', (event) => {
    if (event.inputType !== 'insertFromPaste' && event.inputType !== 'insertFromDrop') return;
    const text = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
    if (started === null) {
      // Held in its place, for the host's rule of lines.
      event.preventDefault();
      const [start, end] = [edit.selectionStart, edit.selectionEnd];
      waiting.push(({ module }) => {
        edit.focus();
        edit.setSelectionRange(start, end);
        document.execCommand('insertText', false, module.Page.pastedLine(text));
      });
      return;
    }
    const line = started.module.Page.pastedLine(text);
    if (line === text) return;
    event.preventDefault();
    // As an edit of its own, so that undo takes it back.
    if (line !== '' || edit.selectionStart !== edit.selectionEnd) document.execCommand('insertText', false, line);
  });
}

// Edit2's text taken out of the page, where selecting all of a field is
// a fiddle under a finger: to the clipboard, or by the browser's share
// where it has one (the counterpart of the site's share target). Each
// result is said in the live region beside the buttons.
const edit2 = document.getElementById('Edit2');
const takeOutNote = document.getElementById('takeOutNote');
const takeOut = (id, offered, take, done, failed) => {
  const button = document.getElementById(id);
  button.hidden = !offered;
  button.addEventListener('click', () => {
    // Emptied first, so that the same result twice is said twice.
    takeOutNote.textContent = '';
    const text = edit2.value;
    if (text === '') {
      takeOutNote.textContent = 'The ciphertext text is empty.';
      return;
    }
    Promise.resolve().then(() => take(text)).then(() => { takeOutNote.textContent = done; },
      (error) => { takeOutNote.textContent = failed(error); });
  });
};
takeOut('copy', typeof navigator.clipboard?.writeText === 'function', (text) => navigator.clipboard.writeText(text),
  'Ciphertext text copied.', (error) => `Ciphertext text not copied: ${error?.message || error}`);
takeOut('share', typeof navigator.share === 'function', (text) => navigator.share({ text }),
  'Ciphertext text shared.',
  // A share sheet closed without a choice is the user's own decision.
  (error) => error?.name === 'AbortError' ? 'Ciphertext text not shared.'
    : `Ciphertext text not shared: ${error?.message || error}`);

// A ciphertext text from outside goes to the host. A link's fragment
// (which no request carries) is taken out of the address at once, so
// that neither it nor the history keeps it; the key text is never read
// from an address.
const linked = () => {
  if (location.hash === '') return;
  let text = location.hash.slice(1);
  try { text = decodeURIComponent(text); } catch { /* a stray %: taken as it stands */ }
  history.replaceState(history.state, '', location.pathname + location.search);
  once(({ page }) => page.receive(text));
};
window.addEventListener('hashchange', linked);
linked();
// A text shared into the site: its service worker answered the share and
// holds the text, in memory only, until a page asks for it, as the one
// the share opened does once it is ready.
navigator.serviceWorker?.addEventListener('message', (event) => {
  if (typeof event.data?.shared === 'string') once(({ page }) => page.receive(event.data.shared));
});

// Base64 decoded by the engine where it can, else by a loop, which is much
// faster than Uint8Array.from with a function.
const fromBase64 = Uint8Array.fromBase64 ? (base64) => Uint8Array.fromBase64(base64) : (base64) => {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
};
const unpacked = (base64) => {
  const packed = fromBase64(base64);
  const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Response(stream).arrayBuffer().then((buffer) => new Uint8Array(buffer));
};
// The scalar module from the SIMD one and the difference of the two, in the
// form delta.py describes.
const patched = (base, delta) => {
  let at = 0;
  const number = () => {
    let n = 0;
    for (let scale = 1; ; scale *= 128) {
      const byte = delta[at++];
      n += (byte & 127) * scale;
      if (byte < 128) return n;
    }
  };
  const out = new Uint8Array(number());
  let written = 0;
  let start = 0;
  while (written < out.length) {
    const own = number();
    out.set(delta.subarray(at, at + own), written);
    at += own;
    written += own;
    const distance = number();
    start += distance % 2 ? -(distance + 1) / 2 : distance / 2;
    const length = number();
    out.set(base.subarray(start, start + length), written);
    written += length;
    start += length;
  }
  return out;
};
// The SIMD module where the engine runs SIMD, else the scalar one, which
// every engine compiles; only that one is made and compiled, off the main
// thread. The single file carries them (the SIMD one whole, the scalar one
// as its difference); the site has them as files of their own, which its
// worker keeps, compiled as they arrive. Begun once the form is on the
// screen (a frame, or a moment where no frame comes, as in a hidden tab),
// so that nothing of it stands before the first paint.
const drawn = new Promise((resolve) => {
  requestAnimationFrame(() => setTimeout(resolve));
  setTimeout(resolve, 100);
});
const compiled = drawn.then(() => {
  const simd = textcipherRunsSimd();
  const carried = document.getElementById('textcipher-simd-wasm');
  // Only the site has no module inside: it fetches its own module file from
  // its own origin (connect-src 'self'), sending nothing, no cookie either.
  if (carried === null) {
    const file = new URL(simd ? 'textcipher-simd.wasm' : 'textcipher-scalar.wasm', document.baseURI);
    return WebAssembly.compileStreaming(fetch(file, { credentials: 'omit' }));
  }
  const base = unpacked(carried.textContent);
  const wasm = simd ? base : Promise.all([base, unpacked(document.getElementById('textcipher-scalar-delta').textContent)])
    .then(([simdWasm, delta]) => patched(simdWasm, delta));
  return wasm.then((bytes) => WebAssembly.compile(bytes));
});
// Compiled already, the module is instantiated at once, so that its API
// stays synchronous; the page is set up in a task of its own after that,
// so that neither keeps the main thread long.
const task = (value) => new Promise((resolve) => setTimeout(() => resolve(value)));
compiled.then((wasm) => textcipherModule({
  instantiateWasm: (imports, receive) => {
    const instance = new WebAssembly.Instance(wasm, imports);
    receive(instance, wasm);
    return instance.exports;
  },
}).ready).then(task).then((module) => {
  const dialog = document.getElementById('failure');
  const ok = dialog.querySelector('button');
  // The focus goes back as the box closes, not in its close event, which
  // comes a task later and would take back a Tab pressed in between.
  const closeDialog = () => {
    dialog.close();
    if (dialog.returnFocus) dialog.returnFocus.focus();
    dialog.returnFocus = null;
  };
  ok.addEventListener('click', closeDialog);
  dialog.addEventListener('cancel', (event) => {
    event.preventDefault();
    closeDialog();
  });
  // As in a message box, a click beside the button leaves the focus on it.
  dialog.addEventListener('mousedown', (event) => { if (event.target !== ok) event.preventDefault(); });
  const settings = document.getElementById('settings');
  const page = new module.Page(panel, dialog, settings);
  document.title = page.title();

  const showSettings = () => withKeyText((setting) => page.showSettings(setting));
  keyText.addEventListener('input', () => {
    if (keyText.value !== '') emptyKeyText.checked = false;
    showSettings();
  });
  emptyKeyText.addEventListener('change', showSettings);
  for (const edit of formElement.querySelectorAll('input')) {
    edit.addEventListener('input', () => {
      // UTF-8 carries every character: nothing to ask the module.
      if (taken === '') return;
      const carried = page.carried(edit.value);
      if (carried === edit.value) return;
      const end = carried.length - (edit.value.length - edit.selectionEnd);
      edit.value = carried;
      edit.setSelectionRange(end, end);
    });
  }

  // The set chosen as the page started, or kept from before.
  if (encoding.value !== '') {
    if (!withKeyText((setting) => page.setCharset(encoding.value, setting))) encoding.value = '';
    else if (encoding.value !== remembered) {
      try { localStorage.setItem('textcipher.encoding', encoding.value); } catch { /* a page without storage */ }
    }
  }
  showSettings();
  let taken = encoding.value;
  encoding.addEventListener('change', () => {
    if (!withKeyText((setting) => page.setCharset(encoding.value, setting))) {
      encoding.value = taken;
      return;
    }
    taken = encoding.value;
    try { localStorage.setItem('textcipher.encoding', taken); } catch { /* a page without storage */ }
  });

  // The viewport and whether the main pointer is a finger, which the host
  // lays the form out for.
  const coarse = matchMedia('(pointer: coarse)');
  const place = () => page.place(document.documentElement.clientWidth, document.documentElement.clientHeight,
    coarse.matches);
  columnMedia.removeEventListener('change', startLayout);
  window.addEventListener('resize', place);
  coarse.addEventListener('change', place);
  place();
  document.getElementById('version').append(`, AES-128 block routines: ${module.api.implementation}`);
  window.textcipher = module.api;

  started = { module, page };
  for (const action of waiting.splice(0)) action(started);
  // The worker's share, asked for once the page can take it.
  navigator.serviceWorker?.controller?.postMessage('shared');
  document.documentElement.dataset.ready = 'true';
  // For performance tools: the time from navigation to a usable form.
  performance.mark('textcipher-ready');
}, (error) => {
  // Nothing to carry out what waits: said where the page says results.
  document.getElementById('takeOutNote').textContent = `textcipher could not start: ${error?.message || error}`;
});
