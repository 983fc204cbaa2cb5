// SPDX-License-Identifier: GPL-2.0-or-later
// The web page in a real headless Chromium, served from the built folder on 127.0.0.1: the cabinet
// drawn pixel for pixel as a VGA adapter shows it, a round played with real key events, a save
// that outlives a reload, the speaker's timing, uploads, the browser's keys, and never a console
// error.
// Run: KESTROM_SITE=build-web/site node tests/web/page_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { navigate, evaluate, pressKey, typeText } from './browser.mjs';
import { waitUntil } from './listening.mjs';
import { drawScreen, goldenCells, showsText, numberAt } from './vga_screen.mjs';
import {
  site, font, onPage, frame, waitFor, waitForText, purse, enterName, playRound, desktopSave, saveAs, loadAs, nameFile,
  timedTest, recordSpeaker,
} from './page_steps.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const golden = (edition) => join(here, `../shell/cabinet_start${edition}.golden`);

for (const [language, edition] of [['ru', ''], ['en', '.en']]) {
  test(`the cabinet appears as the VGA adapter draws it (?lang=${language})`, { timeout: 30000 }, () => onPage(`lang=${language}`, async (page) => {
    const shown = drawScreen(font, goldenCells(golden(edition), true));
    const hidden = drawScreen(font, goldenCells(golden(edition), false));
    const same = (a, b) => a.length === b.length && a.every((value, i) => value === b[i]);
    await waitFor(page, 'the cabinet, pixel for pixel', (pixels) => same(pixels, shown) || same(pixels, hidden));
    const phases = new Set();
    await waitFor(page, 'the name prompt to blink', (pixels) => {
      phases.add(same(pixels, shown) ? 'shown' : same(pixels, hidden) ? 'hidden' : 'other');
      return phases.has('shown') && phases.has('hidden');
    }, 3000);
    assert.ok(!phases.has('other'), 'a frame that is neither phase of the cabinet');
    const title = language === 'en' ? 'kestrom — a one-armed bandit' : 'kestrom — однорукий бандит';
    assert.equal(await evaluate(page, 'document.title'), title);
    assert.equal(await evaluate(page, 'document.documentElement.lang'), language);
    // The installed page goes by the name in the game's language.
    await waitUntil(page, 'the manifest in the language', `document.querySelector('link[rel="manifest"]').href.startsWith('blob:')`);
    const { errors, manifest } = await page.send('Page.getAppManifest', {});
    assert.deepEqual(errors, []);
    assert.equal(manifest.name, title);
    assert.equal(manifest.startUrl, site.url);
  }));
}

// The cabinet's cells that look different in the two blink phases: their bounding box in pixels.
function blinkingBox() {
  const shown = goldenCells(golden(''), true);
  const hidden = goldenCells(golden(''), false);
  const box = { left: Infinity, top: Infinity, right: -1, bottom: -1 };
  for (let row = 0; row < 25; ++row) {
    for (let column = 0; column < 80; ++column) {
      if (shown[row][column].hidden === hidden[row][column].hidden) continue;
      if (shown[row][column].code === 32) continue;  // a blank looks the same in both phases
      box.left = Math.min(box.left, column * 9), box.top = Math.min(box.top, row * 16);
      box.right = Math.max(box.right, column * 9 + 9), box.bottom = Math.max(box.bottom, row * 16 + 16);
    }
  }
  return box;
}

// Every rectangle the page puts on a canvas, from the first script on: [x, y, width, height].
const recordPuts = (page) => page.send('Page.addScriptToEvaluateOnNewDocument', { source: `
  window.kestromPuts = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, x, y, ...dirty) {
    window.kestromPuts.push(dirty.length === 4 ? [x + dirty[0], y + dirty[1], dirty[2], dirty[3]] : [x, y, image.width, image.height]);
    return put.call(this, image, x, y, ...dirty);
  };` });

test('a blink phase of the name prompt puts only the blinking cells on the canvas', { timeout: 30000 }, () => onPage('', async (page) => {
  await waitForText(page, 32, 19, 'Ваше имя : ');
  const box = blinkingBox();
  assert.ok(box.right > box.left, 'nothing blinks on the start cabinet');
  await evaluate(page, 'window.kestromPuts.length = 0');
  const deadline = Date.now() + 3000;
  while ((await evaluate(page, 'window.kestromPuts.length')) < 4 && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 100));
  const puts = await evaluate(page, 'window.kestromPuts');
  assert.ok(puts.length >= 4, `${puts.length} presents in 3 s of blinking`);
  for (const [x, y, width, height] of puts) {
    assert.deepEqual([x, y, width, height], [box.left, box.top, box.right - box.left, box.bottom - box.top], 'a present beside the blinking cells');
  }
}, { beforeLoad: recordPuts }));

// Seed 36's first spin stops on "$", "$" and "♦": "$$*" pays three times the stake.
test('a name, a stake and a spin change the purse as the rules say', { timeout: 60000 }, () => onPage('seed=36', async (page) => {
  await enterName(page, 'Иван');
  assert.equal(purse(await frame(page)), 10000);
  assert.equal(await playRound(page, 10000), 10200);
  const pixels = await frame(page);
  assert.ok(showsText(font, pixels, 38, 10, '$ $ ♦'), 'the reels do not show $ $ ♦');
  assert.equal(numberAt(font, pixels, 35, 23), 300);
}));

test('F2 saves, and after a reload F3 loads the game back', { timeout: 120000 }, () => onPage('seed=11', async (page) => {
  await enterName(page, 'Иван');
  let money = 10000;
  for (let round = 0; round < 8 && money === 10000; ++round) money = await playRound(page, money);
  assert.notEqual(money, 10000, 'the purse stayed 10000 for eight rounds');
  await nameFile(page, 'F2', 'ИГРА');
  await waitForText(page, 31, 17, ' '.repeat(30));

  await navigate(page);
  await enterName(page, 'Петр');
  assert.equal(purse(await frame(page)), 10000);
  await loadAs(page, 'ИГРА');
  await waitFor(page, `the loaded purse of ${money}`, (pixels) => purse(pixels) === money);
  assert.ok(showsText(font, await frame(page), 32, 19, 'Ваше имя : Иван'));
}));

// The recording holds the spin's 30 clicks and the result's sound, and 100 ms of silence after them.
const soundsEnded = `(() => {
  const { rate, blocks } = window.speakerRecording;
  const samples = blocks.flat();
  const silence = Math.round(rate / 10);
  if (rate === 0 || samples.length < silence || samples.slice(-silence).some((sample) => sample !== 0)) return false;
  let sounds = 0;
  let quiet = Infinity;
  for (const sample of samples) {
    if (sample === 0) { ++quiet; continue; }
    if (quiet >= rate / 1000) ++sounds;
    quiet = 0;
  }
  return sounds >= 31;
})()`;

// Runs of non-zero samples at least a millisecond apart.
function bursts(samples, rate) {
  const found = [];
  const gap = rate / 1000;
  samples.forEach((sample, i) => {
    if (sample === 0) return;
    if (found.length === 0 || i - found.at(-1).end >= gap) found.push({ first: i, end: i + 1 });
    else found.at(-1).end = i + 1;
  });
  return found;
}

// Two seeds: one whose first spin stops on three ☺ (the siren's 800 steps of 1 ms, shorter than
// the browser's shortest timer), one whose first spin does not (the sweep, 21 steps of 10 ms).
for (const { seed, result: nominal, sound } of [{ seed: 8, result: 800, sound: 'the siren' }, { seed: 1, result: 210, sound: 'the sweep' }]) {
  timedTest(`a spin clicks through the speaker every 105 ms and ${sound} lasts ${nominal} ms, to the sample`, { timeout: 60000 }, () => onPage(`seed=${seed}&filter=off`, async (page) => {
    await enterName(page, '');
    await playRound(page, 10000, { listening: true });
    await waitUntil(page, 'the round\'s sounds to be recorded to their end', soundsEnded);
    const { rate, blocks } = await evaluate(page, 'window.speakerRecording');
    assert.ok(rate > 0, 'the speaker did not start at the first key press');
    const sounds = bursts(blocks.flat(), rate);
    const ms = (samples) => samples * 1000 / rate;
    // The 30 clicks of the spin, each 5 ms of 1000 Hz, are the first sounds of the round.
    assert.ok(sounds.length >= 31, `${sounds.length} sounds`);
    const clicks = sounds.slice(0, 30);
    // An interval the game timed: on its millisecond grid (every change at its exact sample) and
    // of its nominal length, or longer by whole milliseconds where the game fell behind: its clock
    // catches up with the wall clock only when it is over 10 ms late. Those slips are counted.
    let slips = 0;
    const timedByTheGame = (samples, expected, what) => {
      const length = ms(samples);
      assert.ok(Math.abs(length - Math.round(length)) < 0.05, `${what}: ${length} ms, off the millisecond grid`);
      if (Math.round(length) === expected) return;
      assert.ok(Math.round(length) >= expected + 10 && Math.round(length) <= expected + 40, `${what}: ${length} ms, not ${expected}`);
      ++slips;
    };
    clicks.forEach((click, i) => {
      timedByTheGame(click.end - 1 - click.first, 5, `click ${i + 1}`);
      if (i > 0) timedByTheGame(click.first - clicks[i - 1].first, 105, `clicks ${i} to ${i + 1}`);
    });
    const result = sounds[30];
    timedByTheGame(result.end - 1 - result.first, nominal, sound);
    // The page's timers share the machine with everything else: a few late wake-ups are allowed.
    assert.ok(slips <= 5, `${slips} of the 60 lengths slipped: the game fell behind more than a busy machine would`);
  }, { beforeLoad: (page) => page.send('Page.addScriptToEvaluateOnNewDocument', { source: recordSpeaker }) }));
}

test('a .sav from the desktop uploads into the saves, loads with F3 and downloads as it came', { timeout: 60000 }, () => onPage('', async (page) => {
  const directory = mkdtempSync(join(tmpdir(), 'kestrom-saves-'));
  try {
    const saved = desktopSave('Иван', 12345);
    assert.equal(saved.length, 71);
    writeFileSync(join(directory, 'ЗАПАС.sav'), saved, 'latin1');
    await enterName(page, 'Петр');
    const { root } = await page.send('DOM.getDocument', {});
    const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#upload-file' });
    await page.send('DOM.setFileInputFiles', { nodeId, files: [join(directory, 'ЗАПАС.sav')] });
    await loadAs(page, 'ЗАПАС');
    await waitFor(page, 'the uploaded purse of 12345', (pixels) => purse(pixels) === 12345);
    assert.ok(showsText(font, await frame(page), 32, 19, 'Ваше имя : Иван'));

    const downloads = join(directory, 'downloads');
    await page.browserSend('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await evaluate(page, `document.getElementById('saves').value = 'ЗАПАС.sav'`);
    await evaluate(page, `document.getElementById('download').click()`);
    const file = join(downloads, 'ЗАПАС.sav');
    for (const deadline = Date.now() + 5000; !existsSync(file) && Date.now() < deadline;) await new Promise((resolve) => setTimeout(resolve, 50));
    assert.equal(readFileSync(file, 'latin1'), saved);
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
}));

test('?sound=0 keeps the page silent: no audio starts at a key press', { timeout: 30000 }, () => onPage('sound=0', async (page) => {
  await enterName(page, '');
  await typeText(page, '1');
  assert.equal(await evaluate(page, 'window.speakerRecording.rate'), 0);
}, { beforeLoad: (page) => page.send('Page.addScriptToEvaluateOnNewDocument', { source: recordSpeaker }) }));

test("the browser's own meanings of the game's keys are held back, other keys keep theirs", { timeout: 30000 }, () => onPage('', async (page) => {
  await enterName(page, '');
  await evaluate(page, `window.held = {};
    window.addEventListener('keydown', (event) => { window.held[event.key] = event.defaultPrevented; })`);
  for (const key of ['F1', 'F3', 'F5', 'F10', 'Backspace', 'Enter', '7', 'F12']) await pressKey(page, key);
  assert.deepEqual(await evaluate(page, 'window.held'), {
    F1: true, F3: true, F5: true, F10: true, Backspace: true, Enter: true, 7: true, F12: false,
  });
}));

test('Shift+F1 and Alt+B are the PC\'s keys, and the page\'s controls press keys by name', { timeout: 30000 }, () => onPage('', async (page) => {
  await enterName(page, '');
  await pressKey(page, 'F1', { shift: true });  // 0, 84: no help
  await pressKey(page, 'b', { alt: true });     // 0, 48: the stake's "0", as on the PC
  await waitForText(page, 43, 7, '0');
  const pressed = await evaluate(page, `import('./page.js').then(({ pressKey }) => [pressKey('5'), pressKey('F13')])`);
  assert.deepEqual(pressed, [true, false]);
  await waitForText(page, 43, 7, '05');
}));

test('two tabs save side by side, and neither save is lost', { timeout: 60000 }, () => onPage('', async (first) => {
  const second = await first.openTab();
  await navigate(second, `${site.url}?lang=ru`);  // opened before the first tab saves
  await first.send('Page.bringToFront');
  await enterName(first, 'Иван');
  await saveAs(first, 'ПЕРВЫЙ');
  await second.send('Page.bringToFront');
  await enterName(second, 'Петр');
  await saveAs(second, 'ВТОРОЙ');
  assert.deepEqual(second.problems, []);

  await first.send('Page.bringToFront');
  await navigate(first);
  const saves = `[...document.getElementById('saves').options].map((option) => option.value).join(' ')`;
  const deadline = Date.now() + 5000;
  while ((await evaluate(first, saves)) !== 'ВТОРОЙ.sav ПЕРВЫЙ.sav' && Date.now() < deadline);
  assert.equal(await evaluate(first, saves), 'ВТОРОЙ.sav ПЕРВЫЙ.sav');
  await enterName(first, '');
  await loadAs(first, 'ПЕРВЫЙ');
  await waitForText(first, 32, 19, 'Ваше имя : Иван');
}));

// Typed text is the text typed, whichever way it comes in at the name prompt: keys with Shift
// (the page's text field takes them), an input method's inserted text and a paste, with
// capitals, Cyrillic capitals and digits.
test('a name with capitals, Cyrillic capitals and digits, typed, inserted and pasted', { timeout: 30000 }, () => onPage('', async (page) => {
  await waitForText(page, 32, 19, 'Ваше имя : ');
  await typeText(page, 'Bo');
  await page.send('Input.insertText', { text: 'b Ж' });
  await evaluate(page, `(() => {
    const clipboardData = new DataTransfer();
    clipboardData.setData('text/plain', 'УК 42');
    document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData, bubbles: true, cancelable: true }));
    return true;
  })()`);
  await waitForText(page, 43, 19, 'Bob ЖУК 42');
}));

// With a mouse the cabinet's key bar is a row of keys.
test('a click on the cabinet\'s key bar presses its key', { timeout: 30000 }, () => onPage('', async (page) => {
  await enterName(page, '');
  const box = await evaluate(page, `(() => { const { left, top, width, height } = document.getElementById('cabinet').getBoundingClientRect(); return { left, top, width, height }; })()`);
  const [x, y] = [box.left + 56.5 * box.width / 80, box.top + 24.5 * box.height / 25];  // "F10 Выход"
  for (const type of ['mousePressed', 'mouseReleased']) await page.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
  await waitForText(page, 31, 17, ' Вы действительно выходите ?');
}));
