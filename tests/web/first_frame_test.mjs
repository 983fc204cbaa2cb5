// SPDX-License-Identifier: GPL-2.0-or-later
// The page's first visit, as the network carries it, in headless Chromium from a server that does
// not compress: before the first frame only what that frame needs travels, within the byte
// budget, in the shown language alone; the help, the speaker and the worker come after it; and
// F1 pressed before the help has come waits for it rather than reporting it missing.
// Run: KESTROM_SITE=build-web/site node tests/web/first_frame_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { pressKey } from './browser.mjs';
import { waitUntil } from './listening.mjs';
import { onPage, waitForText, enterName, frame, font, site } from './page_steps.mjs';
import { showsText } from './vga_screen.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const budgetBytes = 120 * 1024;
const theFirstFrame = ['', 'page.js', 'kestrom-page.js.gz', 'kestrom.wasm.gz', 'cp866-8x16.psf.gz'];
const theBrowsersOwn = ['favicon.svg'];  // asked for by the browser as it likes
const afterTheFirstFrame = ['speaker-worklet.js', 'speaker.wasm', 'manifest.webmanifest'];

// Each request of the page to the server: its path in the site, the wall time it was made (ms),
// its bytes on the wire.
function watchRequests(page) {
  const requests = new Map();
  page.on('Network.requestWillBeSent', ({ requestId, request, wallTime }) => {
    const url = new URL(request.url);
    if (url.protocol === 'http:') requests.set(requestId, { path: url.pathname.slice(1), at: wallTime * 1000, bytes: 0 });
  });
  page.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
    if (requests.has(requestId)) requests.get(requestId).bytes = encodedDataLength;
  });
  return requests;
}

const languages = [
  ['ru', 'share/locale/ru/LC_MESSAGES/kestrom.mo.gz', 'share/games/kestrom/kestrom.hlp.gz', 'en'],
  ['en', 'share/locale/en/LC_MESSAGES/kestrom.mo.gz', 'share/games/kestrom/kestrom.en.hlp.gz', 'ru'],
];
for (const [language, catalogue, help, other] of languages) {
  test(`before the first frame (?lang=${language}) only its files travel, at most 120 KiB; its help, the speaker and the worker after it`, { timeout: 60000 }, () => {
    let requests;
    let since;
    return onPage(`lang=${language}`, async (page) => {
      const shown = await waitUntil(page, 'the first frame', "performance.getEntriesByName('kestrom-ready').map((e) => performance.timeOrigin + e.startTime)[0]");
      await waitUntil(page, 'the worker to control the page', "navigator.serviceWorker.controller?.state === 'activated'");
      await waitUntil(page, 'the help', `performance.getEntriesByType('resource').some((e) => e.name.endsWith(${JSON.stringify(help)}))`);
      const all = [...requests.values()];
      const before = all.filter((request) => request.at <= shown);
      const beforePaths = before.map((request) => request.path);
      assert.deepEqual(beforePaths.filter((path) => !theBrowsersOwn.includes(path)).sort(), [...theFirstFrame, catalogue].sort());
      const bytes = before.reduce((total, request) => total + request.bytes, 0);
      assert.ok(bytes <= budgetBytes, `${bytes} bytes before the first frame`);
      const afterPaths = all.filter((request) => request.at > shown).map((request) => request.path);
      for (const path of [help, ...afterTheFirstFrame]) assert.ok(afterPaths.includes(path), `${path} after the first frame`);
      const worker = site.sent.filter((request) => request.path === '/service-worker.js' && request.at >= since);  // the browser's own request
      assert.ok(worker.length > 0 && worker.every((request) => request.at > shown), 'the worker after the first frame');
      assert.deepEqual(all.filter((request) => request.path.includes(`/${other}/`) || request.path.endsWith(`.${other}.hlp.gz`)), [],
        'the other language');
    }, { beforeLoad: async (page) => { requests = watchRequests(page); since = Date.now(); } });
  });
}

test('F1 pressed before the help has come waits for it, and help opens', { timeout: 60000 }, () => {
  let held = null;
  return onPage('', async (page) => {
    await enterName(page, '');
    for (const deadline = Date.now() + 5000; !held && Date.now() < deadline;) await sleep(20);
    assert.ok(held, 'the help was not asked for');
    await pressKey(page, 'F1');
    await sleep(500);
    assert.ok(!showsText(font, await frame(page), 23, 10, 'Файл < kestrom.hlp >'), 'help reported its file missing');
    await page.send('Fetch.continueRequest', { requestId: held });
    await waitForText(page, 33, 4, 'С П Р А В К А');
  }, {
    beforeLoad: async (page) => {
      page.on('Fetch.requestPaused', ({ requestId }) => { held = requestId; });
      await page.send('Fetch.enable', { patterns: [{ urlPattern: '*kestrom.hlp.gz' }] });
    },
  });
});
