// The site's service worker: it keeps the site's files in a cache named for
// this version, answers from it, and so the page opens without a connection.
// It fetches nothing but the site's own files.
const CACHE = '@CACHE@';
const FILES = @FILES@;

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

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin)
    return;
  // A visit by any address within the site is the page; its fragment never
  // reaches here.
  const request = event.request.mode === 'navigate' ? './' : event.request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, {ignoreSearch: true}))
    .then((kept) => kept || fetch(event.request)));
});
