// SPDX-License-Identifier: GPL-2.0-or-later
// The page around the game in headless Chromium: the address's seed fixing the game, Ctrl-C over
// selected text, a spin in a hidden tab, keys typed before the game is ready, and the listeners a
// new game leaves behind.
// Run: KESTROM_SITE=build-web/site node tests/web/page_life_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { evaluate, navigate, pressKey, typeText } from './browser.mjs';
import { waitUntil } from './listening.mjs';
import { foregroundAt, showsText } from './vga_screen.mjs';
import {
  font, onPage, frame, waitFor, waitForText, enterName, playRound, endLine, waitForNote, timedTest,
} from './page_steps.mjs';

// The largest seed the desktop game takes plays the same game at each load: the same reels after
// the same two rounds.
test('?seed=18446744073709551615 fixes the game', { timeout: 60000 }, () => onPage('seed=18446744073709551615', async (page) => {
  const reelsAfterTwoRounds = async () => {
    await enterName(page, '');
    let money = 10000;
    const reels = [];
    for (let round = 0; round < 2; ++round) {
      money = await playRound(page, money);
      const pixels = await frame(page);
      reels.push([38, 40, 42].map((column) => [...'$☺☻♥♦♣♠'].find((symbol) => showsText(font, pixels, column, 10, symbol))).join(''));
    }
    return reels;
  };
  const first = await reelsAfterTwoRounds();
  await navigate(page);
  assert.deepEqual(await reelsAfterTwoRounds(), first);
}));

test('Ctrl-C copies the text selected on the page, and without a selection leaves the game', { timeout: 30000 }, () => onPage('', async (page) => {
  await enterName(page, '');
  await evaluate(page, `window.copied = null; window.held = null;
    document.addEventListener('copy', () => { window.copied = document.getSelection().toString(); });
    window.addEventListener('keydown', (event) => { if (event.code === 'KeyC') window.held = event.defaultPrevented; });
    document.getSelection().selectAllChildren(document.getElementById('keys'))`);
  await pressKey(page, 'c', { control: true });
  await typeText(page, '5');
  await waitForText(page, 43, 7, '5');
  assert.equal(await evaluate(page, endLine), false, 'the game ended');
  assert.deepEqual(await evaluate(page, '[window.held, /F1 (help|справка)/.test(window.copied)]'), [false, true]);

  await evaluate(page, 'document.getSelection().removeAllRanges()');
  await pressKey(page, 'c', { control: true });
  await waitForNote(page, /^\^C — /);
}));

// Seed 1's first spin: thirty steps of 105 ms, then the sweep; a held-back tab would take a second
// a step. The tab is hidden as the spin starts and the result is read while it is still hidden.
timedTest('a spin started before the tab is hidden ends on its own clock', { timeout: 60000 }, () => onPage('seed=1&sound=0', async (page) => {
  await enterName(page, '');
  await typeText(page, '100');
  await waitForText(page, 43, 7, '100');
  await pressKey(page, 'Enter');
  const other = await page.openTab();
  await other.send('Page.bringToFront');
  assert.equal(await evaluate(page, 'document.hidden'), true);
  const resultLit = (pixels) => foregroundAt(font, pixels, 35, 21, 'П') === 10 || foregroundAt(font, pixels, 49, 21, 'П') === 10;
  await waitFor(page, 'a result label to light in the hidden tab', resultLit, 7000);
  assert.equal(await evaluate(page, 'document.hidden'), true);
}));

// The game's catalogue held back until keys are typed (the page's code asks for it once it runs,
// so the keys find the page listening): they reach the game once it runs.
test('keys typed while the game is still loading reach it', { timeout: 30000 }, () => {
  let held = null;
  return onPage('', async (page) => {
    const deadline = Date.now() + 5000;
    while (!held && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 20));
    assert.ok(held, "the game's catalogue was not fetched");
    // The page's code is running (its on-screen keys are there) while the catalogue is held.
    await waitUntil(page, "the page's code", "document.querySelectorAll('#touch-keys button').length > 0");
    await typeText(page, 'Иван');
    await pressKey(page, 'Enter');
    await page.send('Fetch.continueRequest', { requestId: held });
    await waitForText(page, 34, 7, 'Ставка -');
    assert.ok(showsText(font, await frame(page), 32, 19, 'Ваше имя : Иван'));
  }, {
    beforeLoad: async (page) => {
      page.on('Fetch.requestPaused', ({ requestId }) => { held = requestId; });
      await page.send('Fetch.enable', { patterns: [{ urlPattern: '*kestrom.mo.gz' }] });
    },
  });
});

// Every event listener and message handler the page has, counted as they are added and removed.
const countListeners = `(() => {
  const live = new Map();  // target -> type -> the listeners
  const entries = (target) => live.get(target) ?? live.set(target, new Map()).get(target);
  const add = EventTarget.prototype.addEventListener;
  const remove = EventTarget.prototype.removeEventListener;
  EventTarget.prototype.addEventListener = function (type, listener, options) {
    const byType = entries(this);
    (byType.get(type) ?? byType.set(type, new Set()).get(type)).add(listener);
    return add.call(this, type, listener, options);
  };
  EventTarget.prototype.removeEventListener = function (type, listener, options) {
    live.get(this)?.get(type)?.delete(listener);
    return remove.call(this, type, listener, options);
  };
  const handled = new Set();  // message ports with an onmessage handler, until closed
  const handler = Object.getOwnPropertyDescriptor(MessagePort.prototype, 'onmessage');
  Object.defineProperty(MessagePort.prototype, 'onmessage', {
    get() { return handler.get.call(this); },
    set(value) { if (value) handled.add(this); else handled.delete(this); handler.set.call(this, value); },
  });
  const close = MessagePort.prototype.close;
  MessagePort.prototype.close = function () { handled.delete(this); return close.call(this); };
  window.liveListeners = () => handled.size +
    [...live.values()].reduce((sum, byType) => sum + [...byType.values()].reduce((n, set) => n + set.size, 0), 0);
})()`;

test('a new game leaves no listener of the last one behind', { timeout: 60000 }, () => onPage('', async (page) => {
  const counts = [];
  for (let game = 0; game < 4; ++game) {
    await waitForText(page, 32, 19, 'Ваше имя : ');
    counts.push(await evaluate(page, 'window.liveListeners()'));
    await pressKey(page, 'c', { control: true });
    await waitForNote(page, /^\^C — /);
    await pressKey(page, 'Enter');
  }
  assert.deepEqual(counts, Array(counts.length).fill(counts[0]));
}, { beforeLoad: (page) => page.send('Page.addScriptToEvaluateOnNewDocument', { source: countListeners }) }));
