// SPDX-License-Identifier: GPL-2.0-or-later
// The page installable and playable offline: registers the site's service worker, which keeps
// every file of the site for the visits without a network. The page calls it once its first frame
// is up, so that the worker's fill competes with none of the game's own files and finds them in
// the browser's HTTP cache, loading nothing twice. A new build's worker waits while a tab of the
// build before is open, so an open tab keeps the build it started with; the page offers the
// reload that brings the new one (offerReload, given the function that does it). A worker that
// could not keep the site tells why (notKept, given { quota, path }: the storage was full, or
// the server did not give that file of its build).
export function keepForOffline({ offerReload, notKept }) {
  // No service workers (plain http from another host than this one, or a browser without them):
  // the page plays as it is, from the server.
  if (!('serviceWorker' in navigator)) return;
  const workers = navigator.serviceWorker;
  workers.addEventListener('message', ({ data }) => { if (data?.kestrom === 'not kept') notKept(data); });
  const reload = (waiting) => () => {
    workers.addEventListener('controllerchange', () => location.reload(), { once: true });
    waiting.postMessage({ kestrom: 'take over' });
  };
  // A build that waits for this page's build to go: offered once it is installed.
  const offerWhenInstalled = (worker) => {
    if (!worker || !workers.controller) return;
    const offer = () => { if (worker.state === 'installed') offerReload(reload(worker)); };
    worker.addEventListener('statechange', offer);
    offer();
  };
  // Offline, or a site without its worker: the page plays as it is.
  workers.register('service-worker.js').then((registration) => {
    offerWhenInstalled(registration.waiting);
    registration.addEventListener('updatefound', () => offerWhenInstalled(registration.installing));
  }, () => {});
}
