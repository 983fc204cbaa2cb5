// SPDX-License-Identifier: GPL-2.0-or-later
// The page installable and playable offline: registers the site's service worker, which keeps
// every file of the site for the visits without a network. The page calls it once its own files
// have arrived, so that the worker's first fill finds them in the browser's HTTP cache and loads
// nothing twice. A page the worker already controls leaves the check for a new build to the
// browser, which makes it at every visit.
export function keepForOffline() {
  // No service workers (plain http from another host than this one, or a browser without them):
  // the page plays as it is, from the server.
  if (!('serviceWorker' in navigator) || navigator.serviceWorker.controller) return;
  // Offline, or a site without its worker: the same.
  navigator.serviceWorker.register('service-worker.js').catch(() => {});
}
