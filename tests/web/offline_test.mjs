// SPDX-License-Identifier: GPL-2.0-or-later
// The page installable and offline, in headless Chromium, each test on a copy of the built site
// with a server of its own that it can stop: after one visit the worker holds every file, so a
// reload with the server gone plays a round; the first visit loads no file twice; a new build's
// worker replaces the old build's cache and deletes it; a site whose files are not those its
// worker lists installs nothing; the game's gzipped wasm is taken, online and offline, from a
// server that unpacks it on the way.
// Run: KESTROM_SITE=build-web/site node tests/web/offline_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchBrowser, navigate, evaluate } from './browser.mjs';
import { serveSite } from './site_server.mjs';
import { waitUntil } from './listening.mjs';
import { siteDirectory, waitForText, enterName, playRound } from './page_steps.mjs';

const sources = join(dirname(fileURLToPath(import.meta.url)), '../../web');

// Runs body with a fresh browser on a copy of the site, served; nothing may reach the console.
async function onSiteCopy(body, serving = {}) {
  const directory = mkdtempSync(join(tmpdir(), 'kestrom-site-'));
  cpSync(siteDirectory, directory, { recursive: true });
  const site = await serveSite(directory, serving);
  const page = await launchBrowser();
  try {
    await body({ page, site, directory });
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
    await site.close();
    rmSync(directory, { recursive: true, force: true });
  }
}

const controlled = (page) => waitUntil(page, 'the worker to control the page', "navigator.serviceWorker.controller?.state === 'activated'");
const cacheNames = (page) => evaluate(page, 'caches.keys()');

// The site's files as the server names them (/index.html ...), with the SHA-256 of their bytes.
function siteFiles(directory) {
  return new Map(readdirSync(directory, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => join(entry.parentPath ?? entry.path, entry.name))
    .map((path) => [path.slice(directory.length), createHash('sha256').update(readFileSync(path)).digest('hex')]));
}

// What the page gets for each file, as SHA-256 of the bytes.
const servedDigests = (page, paths) => evaluate(page, `Promise.all(${JSON.stringify(paths)}.map(async (path) => {
  const response = await fetch('.' + path);
  if (!response.ok) return response.status;
  const digest = await crypto.subtle.digest('SHA-256', await response.arrayBuffer());
  return [...new Uint8Array(digest)].map((byte) => byte.toString(16).padStart(2, '0')).join('');
}))`);

// The build's step that writes the worker, run again on the copy.
const listSiteInWorker = (directory) => execFileSync('cmake', [`-DSITE=${directory}`,
  `-DTEMPLATE=${join(sources, 'service-worker.js')}`, '-P', join(sources, 'service_worker.cmake')]);

const pngSize = (path) => { const bytes = readFileSync(path); return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)]; };

test('after one visit, with the server stopped, a reload at another address of the page plays a round', { timeout: 90000 }, () => onSiteCopy(async ({ page, site, directory }) => {
  await navigate(page, `${site.url}?lang=ru`);
  await controlled(page);  // the first visit, without a reload
  const files = siteFiles(directory);
  // The worker's fill took what the page had loaded from the HTTP cache: each file came in full
  // once, the page's HTML aside (the worker asks for it as index.html, the visit as /?lang=ru).
  const full = site.sent.filter((request) => request.status === 200).map((request) => request.path);
  assert.deepEqual(new Set(full), new Set(files.keys()));
  assert.deepEqual(full.filter((path, i) => full.indexOf(path) !== i), ['/index.html']);
  assert.deepEqual((await page.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  assert.deepEqual([pngSize(join(directory, 'icon-192.png')), pngSize(join(directory, 'icon-512.png'))], [[192, 192], [512, 512]]);

  await site.close();
  await navigate(page, `${site.url}index.html?seed=36&lang=ru`);
  await enterName(page, 'Иван');
  assert.equal(await playRound(page, 10000), 10200);  // seed 36's first spin: "$ $ ♦"
  files.delete('/service-worker.js');  // the browser keeps the worker itself
  assert.deepEqual(await servedDigests(page, [...files.keys()]), [...files.values()]);
}));

test("a new build's worker takes over with a cache of its own and deletes the old one", { timeout: 90000 }, () => onSiteCopy(async ({ page, site, directory }) => {
  await navigate(page, `${site.url}?lang=ru`);
  await controlled(page);
  const [old] = await cacheNames(page);
  const worker = readFileSync(join(directory, 'service-worker.js'), 'utf8');
  listSiteInWorker(directory);
  assert.equal(readFileSync(join(directory, 'service-worker.js'), 'utf8'), worker, 'the same files gave another worker');

  appendFileSync(join(directory, 'keys.js'), '\n// the next build\n');
  listSiteInWorker(directory);
  await navigate(page);  // the browser looks for a new worker at each visit
  await waitUntil(page, "the new build's cache, alone",
    `caches.keys().then((names) => names.length === 1 && names[0] !== ${JSON.stringify(old)})`);
  const [fresh] = await cacheNames(page);
  assert.match(fresh, /^kestrom \/ [0-9a-f]{16}$/);

  await site.close();
  await navigate(page);
  await waitForText(page, 32, 19, 'Ваше имя : ');
  assert.match(await evaluate(page, "fetch('keys.js').then((response) => response.text())"), /\/\/ the next build\n$/);
}));

test('a site whose files are not those its worker lists installs nothing: the build before plays on', { timeout: 90000 }, () => onSiteCopy(async ({ page, site, directory }) => {
  await navigate(page, `${site.url}?lang=ru`);
  await controlled(page);
  const before = await cacheNames(page);
  appendFileSync(join(directory, 'keys.js'), '\n// the next build\n');
  listSiteInWorker(directory);
  appendFileSync(join(directory, 'keys.js'), '// copied half way\n');
  const outcome = await evaluate(page, `(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const worker = registration.installing;
    if (!worker) return 'no new worker';
    while (!['redundant', 'activated'].includes(worker.state)) await new Promise((resolve) => worker.addEventListener('statechange', resolve, { once: true }));
    return worker.state;
  })()`);
  assert.equal(outcome, 'redundant');
  assert.deepEqual(await cacheNames(page), before);

  await site.close();
  await navigate(page);
  await waitForText(page, 32, 19, 'Ваше имя : ');
  assert.doesNotMatch(await evaluate(page, "fetch('keys.js').then((response) => response.text())"), /next build/);
}));

// The site holds the game's wasm gzipped; a server that says so in Content-Encoding has the
// browser unpack it on the way: the page and the worker take the wasm as it comes.
test('from a server that unpacks the gzipped wasm on the way, the game plays, and offline too', { timeout: 60000 }, () => onSiteCopy(async ({ page, site }) => {
  await navigate(page, `${site.url}?lang=ru`);
  await enterName(page, '');
  await controlled(page);
  await site.close();
  await navigate(page);
  await enterName(page, '');
}, { gzipEncoded: true }));
