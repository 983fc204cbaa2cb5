// SPDX-License-Identifier: GPL-2.0-or-later
// The page without a network: this worker keeps every file of the site in a cache of its build
// and answers the page from it. The build fills in the list of the site's files, each with the
// SHA-256 of its content, and the version, a digest of that list. So a build that changes any file
// brings a new worker: its install fills a cache of its own, then it waits while a page of the
// build before is open (each open tab keeps the build it started with), unless a page asks it to
// take over (the player chose to reload); its activation deletes the old cache and takes over the
// pages that have no worker, as the first worker takes over the first visit. An install that
// fails tells the pages why, in a message they show.
const version = '@KESTROM_SITE_VERSION@';
const siteFiles = new Map([
@KESTROM_SITE_FILES@
]);  // path in the site -> SHA-256
const page = 'index.html';

const scope = new URL(self.registration.scope);
// Another copy of the site on the same origin, in another folder, keeps caches of its own.
const cachePrefix = `kestrom ${scope.pathname} `;
const cacheName = cachePrefix + version;
const urlOf = (path) => new URL(path, scope).href;

// The SHA-256 of a file's content. A .gz file's is that of what it holds, as the page reads it:
// gzipped, or unpacked on the way by a server that says so (Content-Encoding).
async function contentDigest(path, response) {
  let bytes = await response.clone().arrayBuffer();
  const [first, second] = new Uint8Array(bytes.slice(0, 2));
  if (path.endsWith('.gz') && first === 0x1f && second === 0x8b) {
    bytes = await new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }
  const digest = await crypto.subtle.digest('SHA-256', bytes);
  return [...new Uint8Array(digest)].map((byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The file with the bytes this build lists: the copy an older build kept, when its bytes are the
// same; else the copy in the browser's HTTP cache, which holds what the page has just loaded, so
// nothing is loaded twice; else the server's, in full. None of these: the server holds another
// build (or none, or cannot be reached), and this one cannot install.
async function fileOfThisBuild(path) {
  const wanted = siteFiles.get(path);
  const kept = await caches.match(urlOf(path));
  if (kept && await contentDigest(path, kept) === wanted) return kept;
  for (const cache of ['force-cache', 'reload']) {
    const response = await fetch(urlOf(path), { cache }).catch(() => null);  // offline: not had
    if (response?.ok && await contentDigest(path, response) === wanted) return response;
  }
  throw Object.assign(new Error(`${path} on the server is not the file of build ${version}`), { path });
}

// Tells every page of the site why this build could not be kept: the storage was full, or the
// server did not give one of its files.
async function tellNotKept(error) {
  const message = { kestrom: 'not kept', quota: error?.name === 'QuotaExceededError', path: error?.path ?? null };
  for (const client of await self.clients.matchAll({ type: 'window', includeUncontrolled: true })) client.postMessage(message);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    try {
      await Promise.all([...siteFiles.keys()].map(async (path) => cache.put(urlOf(path), await fileOfThisBuild(path))));
    } catch (error) {
      await caches.delete(cacheName);  // a build that cannot install leaves nothing behind
      await tellNotKept(error);
      throw error;
    }
  })());
});

self.addEventListener('message', (event) => {
  if (event.data?.kestrom === 'take over') event.waitUntil(self.skipWaiting());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(cachePrefix) && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The site's path of a request, or null for one that is not for a file of the site. The page
// answers at any address of its folder, whatever the query (?seed=, ?lang=: the page reads them);
// so does every file, as a static server answers.
function sitePath(request) {
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  let path;
  try {
    path = decodeURIComponent(url.pathname.slice(scope.pathname.length)) || page;
  } catch {
    return null;  // not an address of ours
  }
  return siteFiles.has(path) ? path : null;
}

// From the cache first; the network only when the cache has lost the file (the browser may
// clear a site's storage).
self.addEventListener('fetch', (event) => {
  const path = sitePath(event.request);
  if (path === null) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(urlOf(path)))
    .then((kept) => kept ?? fetch(event.request)));
});
