// SPDX-License-Identifier: GPL-2.0-or-later
// The page installable and offline, in headless Chromium, each test on a copy of the built site
// with a server of its own that it can stop: after one visit the worker holds every file, so a
// reload with the server gone plays a round; the first visit loads no file twice; a new build's
// worker waits for the old build's tab, which offers the reload that brings it; a new build that
// cannot be kept installs nothing and says why; a missing help file stops only help; the site's
// gzipped files are taken, online and offline, from a server that unpacks them on the way.
// Run: KESTROM_SITE=build-web/site node tests/web/offline_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchBrowser, navigate, evaluate, pressKey } from './browser.mjs';
import { serveSite } from './site_server.mjs';
import { waitUntil } from './listening.mjs';
import { siteDirectory, waitForText, enterName, playRound, endLine } from './page_steps.mjs';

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

// A file of the site that a new build changes: the next build is this one with it changed.
const changedFile = 'font-notice.txt';
const fetchedText = (page, path) => evaluate(page, `fetch(${JSON.stringify(path)}).then((response) => response.text())`);
const nextBuild = (directory) => {
  appendFileSync(join(directory, changedFile), '\n(the next build)\n');
  listSiteInWorker(directory);
};
const note = (page) => evaluate(page, endLine);

test("a new build's worker waits while a tab of the build before is open; the page offers the reload, which brings the new build and deletes the old cache", { timeout: 90000 }, () => onSiteCopy(async ({ page, site, directory }) => {
  await navigate(page, `${site.url}?lang=ru`);
  await controlled(page);
  const [old] = await cacheNames(page);
  const worker = readFileSync(join(directory, 'service-worker.js'), 'utf8');
  listSiteInWorker(directory);
  assert.equal(readFileSync(join(directory, 'service-worker.js'), 'utf8'), worker, 'the same files gave another worker');

  nextBuild(directory);
  await navigate(page);  // the browser looks for a new worker at each visit
  await waitUntil(page, 'the offer of the new build', `${endLine} === 'Готова новая версия — перезагрузить'`);
  assert.equal((await cacheNames(page)).length, 2);
  assert.doesNotMatch(await fetchedText(page, changedFile), /next build/, 'the open tab was given the new build');

  await evaluate(page, "document.querySelector('#end button').click(), true");
  await waitUntil(page, "the new build's cache, alone",
    `caches.keys().then((names) => names.length === 1 && names[0] !== ${JSON.stringify(old)})`);
  assert.match((await cacheNames(page))[0], /^kestrom \/ [0-9a-f]{16}$/);
  await waitForText(page, 32, 19, 'Ваше имя : ');  // the reloaded page
  assert.match(await fetchedText(page, changedFile), /next build/);

  await site.close();
  await navigate(page);
  await waitForText(page, 32, 19, 'Ваше имя : ');
  assert.match(await fetchedText(page, changedFile), /next build/);
}));

// Two tabs of two builds: the first tab's game keeps its build, its sound (started by its first
// key, after the next build came) and its help while the second tab, opened once the next build
// is on the server, takes the next one by its reload.
test('a tab of the build before plays on with its own files after another tab has brought the next build', { timeout: 90000 }, () => onSiteCopy(async ({ page, site, directory }) => {
  await navigate(page, `${site.url}?lang=ru&seed=36`);
  await controlled(page);
  await waitUntil(page, 'the help and the speaker, after the first frame', `['kestrom.hlp.gz', 'speaker.wasm', 'speaker-worklet.js']
    .every((file) => performance.getEntriesByType('resource').some((entry) => entry.name.endsWith(file)))`);
  nextBuild(directory);
  const second = await page.openTab();
  await navigate(second, `${site.url}?lang=ru`);
  await waitUntil(second, 'the offer of the new build', `${endLine} === 'Готова новая версия — перезагрузить'`);
  const reloaded = new Promise((resolve) => { const off = second.on('Page.loadEventFired', () => { off(); resolve(); }); });
  await evaluate(second, "document.querySelector('#end button').click(), true");
  await reloaded;
  await waitForText(second, 32, 19, 'Ваше имя : ');
  assert.match(await fetchedText(second, changedFile), /next build/);
  const loaded = await evaluate(page, "performance.getEntriesByType('resource').length");

  await page.send('Page.bringToFront');
  await enterName(page, 'Иван');  // the first key: the sound starts, from the files loaded before
  assert.equal(await playRound(page, 10000), 10200);  // seed 36's first spin: "$ $ ♦"
  await pressKey(page, 'F1');
  await waitForText(page, 33, 4, 'С П Р А В К А');
  const loadedSince = await evaluate(page, `performance.getEntriesByType('resource').slice(${loaded}).map((entry) => entry.name)`);
  assert.deepEqual(loadedSince.filter((name) => !/favicon|manifest|icon-/.test(name)), [],  // the browser's own aside
    'the first tab loaded a file of the game after the next build came');
  assert.deepEqual(second.problems, []);
}));

// A new build that cannot be kept, each way it can fail: the page says why in one line, the
// build before keeps its cache and plays on offline.
const failedInstalls = [
  ['a file changed after the listing', (directory) => appendFileSync(join(directory, changedFile), 'copied half way\n'),
    `Игра не сохранена для игры без сети: сервер не дал файл этой версии ${changedFile}`],
  ['a file missing', (directory) => rmSync(join(directory, changedFile)),
    `Игра не сохранена для игры без сети: сервер не дал файл этой версии ${changedFile}`],
  ['the storage full', async (directory, page, site) => {
    const { usage } = await evaluate(page, 'navigator.storage.estimate()');
    await page.send('Storage.overrideQuotaForOrigin', { origin: site.url.slice(0, -1), quotaSize: usage + 1024 });
  }, 'Игра не сохранена для игры без сети: хранилище браузера для этого сайта заполнено.'],
];
for (const [how, spoil, told] of failedInstalls) {
  test(`a new build that cannot be kept (${how}) installs nothing, says so in one line, and the build before plays on`, { timeout: 90000 }, () => onSiteCopy(async ({ page, site, directory }) => {
    await navigate(page, `${site.url}?lang=ru`);
    await controlled(page);
    const before = await cacheNames(page);
    nextBuild(directory);
    await spoil(directory, page, site);
    const outcome = await evaluate(page, `(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing;
      if (!worker) return 'no new worker';
      while (!['redundant', 'installed', 'activated'].includes(worker.state)) await new Promise((resolve) => worker.addEventListener('statechange', resolve, { once: true }));
      return worker.state;
    })()`);
    assert.equal(outcome, 'redundant');
    await waitUntil(page, 'the line that tells why', `${endLine} === ${JSON.stringify(told)}`);
    assert.deepEqual(await cacheNames(page), before);
    page.problems = page.problems.filter((problem) => !/404 \(Not Found\)/.test(problem));  // the missing file, as asked for

    await site.close();
    await navigate(page);
    await waitForText(page, 32, 19, 'Ваше имя : ');
    assert.doesNotMatch(await fetchedText(page, changedFile), /next build/);
  }));
}

test('a help file the server cannot give stops only help: the game plays, and F1 says the file is missing', { timeout: 60000 }, () => onSiteCopy(async ({ page, site, directory }) => {
  rmSync(join(directory, 'share/games/kestrom/kestrom.hlp.gz'));
  await navigate(page, `${site.url}?lang=ru`);
  await enterName(page, '');
  await pressKey(page, 'F1');
  await waitForText(page, 23, 10, 'Файл < kestrom.hlp > не найден !!!');
  page.problems = page.problems.filter((problem) => !/404 \(Not Found\)/.test(problem));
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
