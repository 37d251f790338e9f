// The site's service worker: it keeps the site's files in a cache named for
// this version, answers from it, and so the page opens without a connection.
// It fetches nothing but the site's own files, and answers a share itself.
const CACHE = '@CACHE@';
const FILES = @FILES@;
// The manifest's share target, relative to the scope.
const SHARE = new URL(@SHARE@, self.registration.scope);

self.addEventListener('install', (event) => {
  // A new version takes over at once: the page is one file, so nothing of
  // the old one is left running that would need the old cache.
  // Past the browser's HTTP cache, which may still hold the old version's
  // files for a while after they are replaced.
  const files = ['./', ...FILES].map((file) => new Request(file, {cache: 'reload'}));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('textcipher-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The text of the last share, in memory only, until a page (the one the
// share opened, which asks as soon as it is ready) has it or a minute has
// passed: {text, release}.
let shared = null;

// The share's ciphertext text: its text, where a sharing app puts a
// message, else its url or title, where some put it instead.
const sharedText = (form) => ['text', 'url', 'title'].map((name) => form.get(name))
  .find((value) => typeof value === 'string' && value.trim() !== '');

// Holds text for the next page that asks; the promise ends with the hold.
const hold = (text) => new Promise((resolve) => {
  shared?.release();
  const entry = {text, release: () => {
    clearTimeout(timer);
    if (shared === entry) shared = null;
    resolve();
  }};
  const timer = setTimeout(entry.release, 60 * 1000);
  shared = entry;
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method === 'POST' && url.origin === SHARE.origin && url.pathname === SHARE.pathname) {
    // Answered here, never sent on, by a redirect to the page: the history
    // then keeps a plain visit of the page, with no form to send again.
    const read = event.request.formData().then((form) => sharedText(form), () => undefined)
      .then((text) => ({held: text === undefined ? undefined : hold(text)}));
    event.waitUntil(read.then(({held}) => held));
    event.respondWith(read.then(() => Response.redirect(self.registration.scope, 303)));
    return;
  }
  if (event.request.method !== 'GET' || url.origin !== self.location.origin)
    return;
  // A visit by any address within the site is the page; its fragment never
  // reaches here. One in a folder below the site's own is sent to the site's
  // address, where the page's links (the manifest, the icons, this worker)
  // resolve; the browser keeps the fragment across the redirect.
  const scope = new URL(self.registration.scope);
  if (event.request.mode === 'navigate' && url.pathname.slice(scope.pathname.length).includes('/')) {
    event.respondWith(Response.redirect(new URL(url.search, scope), 302));
    return;
  }
  const request = event.request.mode === 'navigate' ? './' : event.request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, {ignoreSearch: true}))
    .then((kept) => kept || fetch(event.request)));
});

// A page asks once it is ready.
self.addEventListener('message', (event) => {
  if (event.data !== 'shared' || shared === null)
    return;
  event.source.postMessage({shared: shared.text});
  shared.release();
});
