// The web page in a real headless Chromium, served from the built folder on 127.0.0.1: the cabinet
// drawn pixel for pixel as a VGA adapter shows it, a round played with real key events, a save
// that outlives a reload, the end of a game and the next one, and never a console error.
// Run: KESTROM_SITE=build-web/site node tests/web/page_test.mjs
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchBrowser, navigate, evaluate, pressKey, typeText } from './browser.mjs';
import { serveSite } from './site_server.mjs';
import { loadFont, drawScreen, goldenCells, showsText, foregroundAt, numberAt } from './vga_screen.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const siteDirectory = process.env.KESTROM_SITE ?? join(here, '../../build-web/site');
const golden = join(here, '../shell/cabinet_start.golden');
const font = loadFont(join(siteDirectory, 'cp866-8x16.psf'));

let site;
before(async () => { site = await serveSite(siteDirectory); });
after(async () => { await site.close(); });

async function openPage(query = '') {
  const page = await launchBrowser();
  await navigate(page, `${site.url}${query}`);
  return page;
}

// The canvas's pixels, RGBA, as the page holds them (read through a copy, which is read once).
async function frame(page) {
  const base64 = await evaluate(page, `(() => {
    const canvas = document.getElementById('cabinet');
    const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
    copy.drawImage(canvas, 0, 0);
    const data = copy.getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  })()`);
  return new Uint8Array(Buffer.from(base64, 'base64'));
}

async function waitFor(page, what, check, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const pixels = await frame(page);
    const result = check(pixels);
    if (result) return result;
    if (Date.now() > deadline) assert.fail(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const waitForText = (page, column, row, text, timeoutMs) =>
  waitFor(page, `"${text}" at (${column}, ${row})`, (pixels) => showsText(font, pixels, column, row, text), timeoutMs);

const purse = (pixels) => (showsText(font, pixels, 31, 5, 'Ваши деньги-') ? numberAt(font, pixels, 43, 5) : null);

async function enterName(page, name) {
  await waitForText(page, 32, 19, 'Ваше имя : ');
  await typeText(page, name);
  await waitForText(page, 43, 19, name);
  await pressKey(page, 'Enter');
  await waitForText(page, 34, 7, 'Ставка -');
}

// A stake of 100 and a spin; the purse when the round is over.
async function playRound(page, before) {
  await typeText(page, '100');
  await waitForText(page, 43, 7, '100');
  await pressKey(page, 'Enter');
  await waitFor(page, 'the stake to leave the purse', (pixels) => purse(pixels) === before - 100);
  const result = await waitFor(page, 'a result label to light', (pixels) => {
    const won = foregroundAt(font, pixels, 35, 21, 'П') === 10;
    const lost = foregroundAt(font, pixels, 49, 21, 'П') === 10;
    return won || lost ? { won, lost, pixels } : null;
  }, 20000);
  assert.notEqual(result.won, result.lost, 'both result labels lit');
  if (result.won) {
    const amount = numberAt(font, result.pixels, 35, 23);
    assert.ok(amount > 0, 'a win without its amount');
    return waitFor(page, `the purse to gain ${amount}`, (pixels) => purse(pixels) === before - 100 + amount && purse(pixels));
  }
  assert.ok(showsText(font, result.pixels, 50, 23, '100$'), 'a loss without the stake lost');
  return waitFor(page, 'the purse after the loss', (pixels) => purse(pixels) === before - 100 && purse(pixels));
}

test('the cabinet appears as the VGA adapter draws it', { timeout: 30000 }, async () => {
  const page = await openPage();
  try {
    const shown = drawScreen(font, goldenCells(golden, true));
    const hidden = drawScreen(font, goldenCells(golden, false));
    const same = (a, b) => a.length === b.length && a.every((value, i) => value === b[i]);
    await waitFor(page, 'the cabinet, pixel for pixel', (pixels) => same(pixels, shown) || same(pixels, hidden));
    const phases = new Set();
    await waitFor(page, 'the name prompt to blink', (pixels) => {
      phases.add(same(pixels, shown) ? 'shown' : same(pixels, hidden) ? 'hidden' : 'other');
      return phases.has('shown') && phases.has('hidden');
    }, 3000);
    assert.ok(!phases.has('other'), 'a frame that is neither phase of the cabinet');
    assert.equal(await evaluate(page, 'document.title'), 'kestrom — a one-armed bandit');
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
  }
});

test('a name, a stake and a spin change the purse as the rules say', { timeout: 60000 }, async () => {
  const page = await openPage('?seed=7');
  try {
    await enterName(page, 'Иван');
    assert.equal(purse(await frame(page)), 10000);
    await playRound(page, 10000);
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
  }
});

test('F2 saves, and after a reload F3 loads the game back', { timeout: 120000 }, async () => {
  const page = await openPage('?seed=11');
  try {
    await enterName(page, 'Иван');
    let money = 10000;
    for (let round = 0; round < 8 && money === 10000; ++round) money = await playRound(page, money);
    assert.notEqual(money, 10000, 'the purse stayed 10000 for eight rounds');
    await pressKey(page, 'F2');
    await waitForText(page, 31, 17, 'Введите имя файла : ');
    await typeText(page, 'ИГРА');
    await pressKey(page, 'Enter');
    await waitForText(page, 31, 17, ' '.repeat(30));

    await navigate(page);
    await enterName(page, 'Петр');
    assert.equal(purse(await frame(page)), 10000);
    await pressKey(page, 'F3');
    await waitForText(page, 31, 17, 'Введите имя файла : ');
    await typeText(page, 'ИГРА');
    await pressKey(page, 'Enter');
    await waitFor(page, `the loaded purse of ${money}`, (pixels) => purse(pixels) === money);
    assert.ok(showsText(font, await frame(page), 32, 19, 'Ваше имя : Иван'));
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
  }
});

test('Ctrl-C ends the game on its last screen, and a key starts the next one', { timeout: 30000 }, async () => {
  const page = await openPage();
  try {
    await enterName(page, '');
    await pressKey(page, 'c', { control: true });
    const offer = `(() => { const line = document.getElementById('end'); return !line.hidden && line.textContent; })()`;
    const deadline = Date.now() + 5000;
    let text = await evaluate(page, offer);
    while (!text && Date.now() < deadline) text = await evaluate(page, offer);
    assert.match(text, /\^C .*play again/);
    assert.ok(showsText(font, await frame(page), 34, 7, 'Ставка -'), 'the last screen is not kept');
    await pressKey(page, 'Enter');
    await waitForText(page, 32, 19, 'Ваше имя : ');
    assert.equal(await evaluate(page, `document.getElementById('end').hidden`), true);
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
  }
});
