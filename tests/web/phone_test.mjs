// SPDX-License-Identifier: GPL-2.0-or-later
// The web page as a phone shows it, in headless Chromium with a phone's screen, its device pixel
// ratio and touch input: the cabinet wholly on screen and as large as the screen lets it be,
// smooth where it is drawn below a device pixel a pixel, the purse, the stake and the result in
// large text, the game's keys as buttons large enough for a finger and the game-over note on
// screen in either orientation, a whole game played by taps with names typed on the phone's own
// keyboard (capitals, an input method's word committed by the on-screen Enter), saved, reloaded
// and loaded, and the cabinet's key bar deaf to taps. Each screen is saved as a PNG picture in
// KESTROM_SCREENSHOTS (a temporary folder when unset) to look at.
// Run: KESTROM_SITE=build-web/site node tests/web/phone_test.mjs
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { evaluate, navigate } from './browser.mjs';
import { allViolations, heard, waitToHear, waitUntil } from './listening.mjs';
import { numberAt } from './vga_screen.mjs';
import { font, frame, onPage, endLine, listedSaves, timedTest } from './page_steps.mjs';

const pictures = process.env.KESTROM_SCREENSHOTS ?? mkdtempSync(join(tmpdir(), 'kestrom-phone-'));
after(() => { console.log(`# the phone's screens: ${pictures}`); });

const phones = [
  { name: 'a portrait phone', width: 390, height: 844, ratio: 3, portrait: true },
  { name: 'a small portrait phone', width: 320, height: 480, ratio: 2, portrait: true },
  { name: 'a portrait phone of a low ratio', width: 360, height: 640, ratio: 1.5, portrait: true },
  { name: 'a phone on its side', width: 844, height: 390, ratio: 3, portrait: false },
  { name: 'a small phone on its side', width: 568, height: 270, ratio: 2, portrait: false },
];
const lowRatioPhone = phones[2];

// A fresh browser as the phone, on the page with these settings; nothing may reach the console.
function onPhone(phone, settings, body) {
  const { width, height } = phone;
  return onPage(settings, body, {
    windowSize: { width, height },
    beforeLoad: async (page) => {
      await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: phone.ratio, mobile: true });
      await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    },
  });
}

async function picture(page, name) {
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  writeFileSync(join(pictures, `${name}.png`), Buffer.from(data, 'base64'));
}

// A finger's tap at a point of the viewport.
async function tapAt(page, x, y) {
  const touchPoints = [{ x, y, radiusX: 4, radiusY: 4, force: 1, id: 1 }];
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const centreOf = (page, selector) => evaluate(page, `(() => {
  const box = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
  return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
})()`);

async function tap(page, selector) {
  const { x, y } = await centreOf(page, selector);
  await tapAt(page, x, y);
}
const tapKey = (page, key) => tap(page, `#touch-keys [data-key="${key}"]`);

const canvasBox = (page) => evaluate(page, `(() => {
  const canvas = document.getElementById('cabinet');
  const { left, top, right, bottom, width, height } = canvas.getBoundingClientRect();
  return { left, top, right, bottom, width, height, viewWidth: innerWidth, viewHeight: innerHeight, ratio: devicePixelRatio,
    smooth: getComputedStyle(canvas).imageRendering === 'auto' };
})()`);

// Whether the element is wholly inside the viewport.
const wholyOnScreen = (page, selector) => evaluate(page, `(() => {
  const { top, left, bottom, right } = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
  return top >= 0 && left >= 0 && bottom <= innerHeight + 0.01 && right <= innerWidth + 0.01;
})()`);

// The large line's purse, and the purse the cabinet shows, as numbers.
async function bothPurses(page) {
  const line = await evaluate(page, `document.getElementById('status-purse').textContent`);
  return { line: Number(/(\d+)$/.exec(line)?.[1]), cabinet: numberAt(font, await frame(page), 43, 5) };
}

// The accessible name and size of each on-screen key, as the browser's accessibility tree and
// layout give them.
async function keyButtons(page) {
  const sizes = await evaluate(page, `[...document.querySelectorAll('#touch-keys button')].map((button) => {
    const { width, height, top, left, bottom, right } = button.getBoundingClientRect();
    return { width, height, onScreen: top >= 0 && left >= 0 && bottom <= innerHeight && right <= innerWidth };
  })`);
  const { nodes } = await page.send('Accessibility.getFullAXTree', {});
  const names = nodes.filter((node) => node.role?.value === 'button' && !node.ignored).map((node) => node.name?.value ?? '');
  return { sizes, names };
}

for (const phone of phones) {
  test(`${phone.name} (${phone.width} x ${phone.height}): the cabinet whole and large, the large line, keys a finger can press and the game-over note, all on screen`, { timeout: 60000 }, () => onPhone(phone, 'lang=en&sound=0', async (page) => {
    await waitToHear(page, 'Your name:');
    const box = await canvasBox(page);
    assert.ok(box.left >= 0 && box.top >= 0 && box.right <= box.viewWidth + 0.01 && box.bottom <= box.viewHeight + 0.01,
      `the cabinet is cut off: ${JSON.stringify(box)}`);
    if (phone.portrait) assert.ok(box.width >= 0.9 * box.viewWidth, `the cabinet is ${box.width} of ${box.viewWidth} px wide`);
    else assert.ok(box.height >= 0.6 * box.viewHeight, `the cabinet is ${box.height} of ${box.viewHeight} px high`);
    // Layout places boxes in 1/64 CSS px: a third of a pixel is as near as it gets.
    for (const edge of [box.left, box.top]) assert.ok(Math.abs(edge * box.ratio - Math.round(edge * box.ratio)) <= box.ratio / 64, `an edge at ${edge} px is no whole device pixel`);
    assert.equal(box.smooth, box.width * box.ratio < 720, `smooth scaling is ${box.smooth} at ${box.width * box.ratio} device pixels`);
    const keys = await evaluate(page, `(() => {
      const panel = document.getElementById('touch-keys').getBoundingClientRect();
      return { top: panel.top, left: panel.left };
    })()`);
    if (phone.portrait) assert.ok(keys.top >= box.bottom - 0.01, 'the keys are not below the cabinet');
    else assert.ok(keys.left >= box.right - 0.01, 'the keys are not beside the cabinet');
    const line = await evaluate(page, `(() => {
      const line = document.getElementById('status');
      return { top: line.getBoundingClientRect().top, size: parseFloat(getComputedStyle(line).fontSize) };
    })()`);
    assert.ok(line.size >= 16 && line.top >= box.bottom - 0.01, `the large line: ${JSON.stringify(line)}`);
    assert.ok(await wholyOnScreen(page, '#status'), 'the large line is off the screen');

    const { sizes, names } = await keyButtons(page);
    for (const key of ['F1', 'F2', 'F3', 'F4', 'F10', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'Backspace', 'Enter']) {
      assert.ok(names.some((name) => name === key || name.startsWith(`${key} `)), `no button named ${key}: ${names.join(' | ')}`);
    }
    assert.ok(names.includes('F2 Save'), 'F2 has no label in the game\'s language');
    for (const { width, height, onScreen } of sizes) {
      assert.ok(width >= 44 && height >= 44, `a key of ${width} x ${height} px`);
      assert.ok(onScreen, 'a key off the screen');
    }
    await picture(page, `${phone.width}x${phone.height}-start`);

    await tapKey(page, 'Enter');
    await waitToHear(page, 'Your money: 10000 Stake:');
    for (const digit of '100') await tapKey(page, digit);
    await waitUntil(page, 'the stake in the large line', `document.getElementById('status-stake').textContent === 'Stake: 100'`);
    assert.deepEqual(await bothPurses(page), { line: 10000, cabinet: 10000 });
    await picture(page, `${phone.width}x${phone.height}-stake`);
    for (const digit of '01') await tapKey(page, digit);  // 10001: more than the purse, the game is over
    await tapKey(page, 'Enter');
    await waitUntil(page, 'the game-over note', endLine);
    assert.ok(await wholyOnScreen(page, '#end'), 'the game-over note is off the screen');
    // On its side the page has no room below: the keys stay beside the note.
    if (!phone.portrait) assert.ok((await keyButtons(page)).sizes.every(({ onScreen }) => onScreen), 'a key off the screen at the game over');
    await picture(page, `${phone.width}x${phone.height}-over`);
  }));
}

// What a player reads at a glance, on the phone least able to show the cabinet's own digits;
// seed 36's first spin stops on "$", "$" and "♦": "$$*" pays three times the stake. Names come
// through the phone's keyboard: inserted text with capitals, and a word an input method still
// composes when the on-screen Enter is tapped.
test('a whole game by taps on a 360 x 640 phone: a name with capitals, the purse at a glance, a save, a reload and a load', { timeout: 120000 }, () => onPhone(lowRatioPhone, 'lang=ru&seed=36&sound=0', async (page) => {
  const openKeyboard = async () => {
    const box = await canvasBox(page);
    await tapAt(page, box.left + box.width / 2, box.top + box.height / 2);  // the cabinet: the phone's keyboard
    await waitUntil(page, 'the text field to take the keys', `document.activeElement.id === 'typing'`);
  };
  // A name typed on the phone's keyboard, ended by the on-screen Enter.
  const answerOnKeyboard = async (text) => {
    await openKeyboard();
    await page.send('Input.insertText', { text });
    await tapKey(page, 'Enter');
  };
  await waitToHear(page, 'Ваше имя :');
  await answerOnKeyboard('Ольга Petrova');
  await waitToHear(page, 'Ваше имя : Ольга Petrova');
  await waitToHear(page, 'Ваши деньги-10000 Ставка -');
  for (const digit of '100') await tapKey(page, digit);
  await tapKey(page, 'Enter');
  await waitToHear(page, 'доллар, доллар, бубны. Победа 300$', 20000);
  await waitToHear(page, 'Ваши деньги-10200 Ставка -');
  assert.deepEqual(await bothPurses(page), { line: 10200, cabinet: 10200 });
  assert.equal(await evaluate(page, `document.getElementById('status-result').textContent`), 'Победа 300$');
  assert.deepEqual(await allViolations(page), [], 'axe-core on the touch layout');
  await picture(page, 'glance-won');

  await tapKey(page, 'F2');
  await waitToHear(page, 'Введите имя файла :');
  await openKeyboard();
  await page.send('Input.imeSetComposition', { text: 'OLGA', selectionStart: 4, selectionEnd: 4 });
  await picture(page, 'glance-composing');
  await tapKey(page, 'Enter');
  await waitToHear(page, 'OLGA.sav - сохранено.');
  assert.deepEqual(await listedSaves(page), ['OLGA.sav']);

  await navigate(page);
  await waitToHear(page, 'Ваше имя :');
  await tapKey(page, 'Enter');
  await waitToHear(page, 'Ваши деньги-10000 Ставка -');
  await tapKey(page, 'F3');
  await waitToHear(page, 'Введите имя файла :');
  await answerOnKeyboard('OLGA');
  await waitToHear(page, 'OLGA.sav - загружено.');
  await waitToHear(page, 'Ваше имя : Ольга Petrova');
  await waitToHear(page, 'Ваши деньги-10200 Ставка -');
  await waitUntil(page, 'the large line to show the loaded purse', `document.getElementById('status-purse').textContent === 'Ваши деньги-10200'`);
  assert.deepEqual(await bothPurses(page), { line: 10200, cabinet: 10200 });
  await picture(page, 'glance-loaded');
}));

// A finger a row off the on-screen F4 lands on the cabinet's F10: with the on-screen keys shown
// the key bar takes no taps, and F10 is the on-screen key's.
test('the cabinet\'s key bar takes no taps; the on-screen F10 asks, and "0" goes on', { timeout: 60000 }, () => onPhone(phones[0], 'lang=ru&sound=0', async (page) => {
  await waitToHear(page, 'Ваше имя :');
  await tapKey(page, 'Enter');
  await waitToHear(page, 'Ваши деньги-10000 Ставка -');
  const box = await canvasBox(page);
  const cell = (column, row) => [box.left + (column - 0.5) * box.width / 80, box.top + (row - 0.5) * box.height / 25];
  await tapAt(page, ...cell(57, 25));  // "F10 Выход"
  await tapAt(page, ...cell(8, 25));   // "F1 Спpавка"
  await tapKey(page, '7');             // a key after them, to know the taps have been dealt with
  await waitToHear(page, '7');
  assert.ok(!(await heard(page)).some((line) => /выходите|С П Р А В К А/.test(line)), 'a tap on the key bar pressed its key');
  await tapKey(page, 'F10');
  await waitToHear(page, 'Вы действительно выходите ? 0 - нет, любая другая клавиша - да');
  await tapKey(page, '0');
  await waitToHear(page, 'Игра продолжается');
  await picture(page, 'key-bar');
}));

// A name typed as a phone's keyboard types it, opened by its own key: a word composed (an input method, or a phone's
// suggestions), Backspace as the edit Android reports (its keydown says only 229), and a paste,
// of which the prompt takes what it has room for; the phone's Enter ends the name.
test('the phone\'s keyboard composes, deletes and pastes a name', { timeout: 60000 }, () => onPhone(phones[0], 'lang=ru&sound=0', async (page) => {
  await waitToHear(page, 'Ваше имя :');
  await tap(page, '#open-keyboard');
  await waitUntil(page, 'the text field to take the keys', `document.activeElement.id === 'typing'`);
  await page.send('Input.imeSetComposition', { text: 'Ан', selectionStart: 2, selectionEnd: 2 });
  await page.send('Input.imeSetComposition', { text: 'Анх', selectionStart: 3, selectionEnd: 3 });
  await page.send('Input.insertText', { text: 'Анх' });
  await evaluate(page, `(() => {
    const field = document.getElementById('typing');
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Unidentified', keyCode: 229, bubbles: true }));
    field.dispatchEvent(new InputEvent('beforeinput', { inputType: 'deleteContentBackward', bubbles: true, cancelable: true }));
    const clipboardData = new DataTransfer();
    clipboardData.setData('text/plain', 'на-Мария Длинная Фамилия\\nвторая строка');
    field.dispatchEvent(new ClipboardEvent('paste', { clipboardData, bubbles: true, cancelable: true }));
    return true;
  })()`);
  await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
  await waitToHear(page, 'Ваше имя : Анна-Мария Длинн');  // 16 characters: "Ан", then 14 of the paste
}));

test('a change of the device pixel ratio fits the cabinet again', { timeout: 60000 }, () => onPage('lang=ru&sound=0', async (page) => {
  await waitToHear(page, 'Ваше имя :');
  const width = () => evaluate(page, `document.getElementById('cabinet').getBoundingClientRect().width`);
  assert.equal(await width(), 720);  // scale 1 of device pixels at a ratio of 1
  await page.send('Emulation.setDeviceMetricsOverride', { width: 900, height: 600, deviceScaleFactor: 1.5, mobile: false });
  await waitUntil(page, 'the cabinet to be fitted again', `document.getElementById('cabinet').getBoundingClientRect().width === 480`);
}, { windowSize: { width: 900, height: 600 } }));

// A digit held repeats as the PC keyboard repeats it: seed 36's first spin pays three times the
// stake, so the win says how many ones the held key typed.
timedTest('a digit held down repeats', { timeout: 60000 }, () => onPhone(phones[0], 'lang=ru&seed=36&sound=0', async (page) => {
  await waitToHear(page, 'Ваше имя :');
  await tapKey(page, 'Enter');
  await waitToHear(page, 'Ваши деньги-10000 Ставка -');
  const { x, y } = await centreOf(page, '#touch-keys [data-key="1"]');
  const touchPoints = [{ x, y, radiusX: 4, radiusY: 4, force: 1, id: 1 }];
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
  await new Promise((resolve) => setTimeout(resolve, 620));  // two repeats, a third when slow
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await tapKey(page, 'Enter');
  const won = await waitUntil(page, 'the win', `[...document.getElementById('reader').children]
    .map((line) => /Победа (\\d+)\\$$/.exec(line.textContent)?.[1]).find(Boolean)`, 20000);
  assert.match(String(Number(won) / 3), /^1{2,4}$/, `a win of ${won}$`);
}));

// The device's keyboard leaves a small part of the page in view (here a zoom does, which shrinks
// the visual viewport alike): the rows typed into move into it.
test('on its side, the rows typed into come into view when the device\'s keyboard opens', { timeout: 60000 }, () => onPhone(phones[3], 'lang=ru&sound=0', async (page) => {
  await waitToHear(page, 'Ваше имя :');
  await tap(page, '#open-keyboard');
  await waitUntil(page, 'the text field to take the keys', `document.activeElement.id === 'typing'`);
  const typedRowsInView = `(() => {
    const { top, bottom, left, right } = document.getElementById('typing').getBoundingClientRect();
    const view = visualViewport;
    return top >= view.offsetTop - 0.5 && bottom <= view.offsetTop + view.height + 0.5
      && left >= view.offsetLeft - 0.5 && right <= view.offsetLeft + view.width + 0.5;
  })()`;
  assert.ok(await evaluate(page, typedRowsInView), 'the typed rows out of view before the keyboard opens');
  await page.send('Emulation.setPageScaleFactor', { pageScaleFactor: 2 });
  await waitUntil(page, 'the typed rows to come into view', typedRowsInView);
}));

// With a keyboard and a mouse, the cabinet is drawn pixel-exact wherever it has one device pixel
// a pixel, alone; in a window too small for that, smooth, with the large line under it.
for (const { width, height, small } of [{ width: 900, height: 600, small: false }, { width: 560, height: 420, small: true }]) {
  test(`a desktop window of ${width} x ${height}: ${small ? 'smooth, with the large line' : 'pixel-exact, without the large line'}`, { timeout: 30000 }, () => onPage('lang=ru&sound=0', async (page) => {
    await waitToHear(page, 'Ваше имя :');
    const box = await canvasBox(page);
    assert.equal(box.smooth, small);
    assert.equal(box.width < 720, small);
    assert.equal(await evaluate(page, `getComputedStyle(document.getElementById('status')).display !== 'none'`), small);
    await picture(page, `desktop-${width}x${height}`);
  }, { windowSize: { width, height } }));
}
