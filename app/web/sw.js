// The page's service worker: the game's files are kept in the browser's cache at the first
// visit, so the game plays offline after it. Online, each file comes from the network first
// (a new build is taken at once) and the copy is renewed; offline, the copy is used. A new
// build is a new version of this file: it installs, takes its files and drops the old copy.
const version = '@PURSUIT_PAGE_VERSION@';
const cacheName = 'pursuit-' + version;
const files = ['./', 'index.html', 'pursuit.js', 'pursuit.wasm', 'pursuit.data', 'manifest.webmanifest',
               'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('pursuit-') && n !== cacheName).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      // The page's address may carry options (?autoplay): its copy is the page's.
      const key = request.mode === 'navigate' ? './' : request;
      caches.open(cacheName).then((cache) => cache.put(key, copy));
    }
    return response;
  }).catch(() => caches.open(cacheName).then((cache) =>
    cache.match(request.mode === 'navigate' ? './' : request, { ignoreSearch: true })
      .then((hit) => hit || Response.error()))));
});
