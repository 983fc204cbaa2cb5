// SPDX-License-Identifier: GPL-2.0-or-later
// The web page as a phone shows it, in headless Chromium with a phone's screen, its device pixel
// ratio and touch input: the cabinet wholly on screen and as large as the screen lets it be, the
// game's keys as buttons large enough for a finger, a round played by taps alone, a save named on
// the phone's own keyboard, and the cabinet's key bar acting as its keys. Each screen is saved as
// a PNG picture in KESTROM_SCREENSHOTS (a temporary folder when unset) to look at.
// Run: KESTROM_SITE=build-web/site node tests/web/phone_test.mjs
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { evaluate } from './browser.mjs';
import { waitToHear, waitUntil } from './listening.mjs';
import { onPage, timedTest } from './page_steps.mjs';

const pictures = process.env.KESTROM_SCREENSHOTS ?? mkdtempSync(join(tmpdir(), 'kestrom-phone-'));
after(() => { console.log(`# the phone's screens: ${pictures}`); });

const phones = [
  { name: 'a portrait phone', width: 390, height: 844, ratio: 3, portrait: true },
  { name: 'a small portrait phone', width: 320, height: 480, ratio: 2, portrait: true },
  { name: 'a phone on its side', width: 800, height: 400, ratio: 2, portrait: false },
];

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
  const { left, top, right, bottom, width, height } = document.getElementById('cabinet').getBoundingClientRect();
  return { left, top, right, bottom, width, height, viewWidth: innerWidth, viewHeight: innerHeight, ratio: devicePixelRatio };
})()`);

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
  test(`${phone.name} (${phone.width} x ${phone.height}): the cabinet is on screen whole and large, the keys are buttons a finger can press`, { timeout: 60000 }, () => onPhone(phone, 'lang=en&sound=0', async (page) => {
    await waitToHear(page, 'Your name:');
    const box = await canvasBox(page);
    assert.ok(box.left >= 0 && box.top >= 0 && box.right <= box.viewWidth + 0.01 && box.bottom <= box.viewHeight + 0.01,
      `the cabinet is cut off: ${JSON.stringify(box)}`);
    if (phone.portrait) assert.ok(box.width >= 0.9 * box.viewWidth, `the cabinet is ${box.width} of ${box.viewWidth} px wide`);
    else assert.ok(box.height >= 0.85 * box.viewHeight, `the cabinet is ${box.height} of ${box.viewHeight} px high`);
    // Layout places boxes in 1/64 CSS px: a third of a pixel is as near as it gets.
    for (const edge of [box.left, box.top]) assert.ok(Math.abs(edge * box.ratio - Math.round(edge * box.ratio)) <= box.ratio / 64, `an edge at ${edge} px is no whole device pixel`);
    const keys = await evaluate(page, `(() => {
      const panel = document.getElementById('touch-keys').getBoundingClientRect();
      return { top: panel.top, left: panel.left };
    })()`);
    if (phone.portrait) assert.ok(keys.top >= box.bottom - 0.01, 'the keys are not below the cabinet');
    else assert.ok(keys.left >= box.right - 0.01, 'the keys are not beside the cabinet');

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
  }));
}

// Seed 36's first spin stops on "$", "$" and "♦": "$$*" pays three times the stake.
test('a round by taps alone, then F2 with a name typed on the phone\'s keyboard', { timeout: 90000 }, () => onPhone(phones[0], 'lang=ru&seed=36&sound=0', async (page) => {
  await waitToHear(page, 'Ваше имя :');
  await tapKey(page, 'Enter');
  await waitToHear(page, 'Ваши деньги-10000 Ставка -');
  for (const digit of '100') await tapKey(page, digit);
  await picture(page, 'round-stake');
  await tapKey(page, 'Enter');
  await waitToHear(page, 'доллар, доллар, бубны. Победа 300$', 20000);
  await waitToHear(page, 'Ваши деньги-10200 Ставка -');
  await picture(page, 'round-won');

  await tapKey(page, 'F2');
  await waitToHear(page, 'Введите имя файла :');
  const box = await canvasBox(page);
  await tapAt(page, box.left + box.width / 2, box.top + box.height / 2);  // the cabinet: the phone's keyboard
  await waitUntil(page, 'the text field to take the keys', `document.activeElement.id === 'typing'`);
  await page.send('Input.insertText', { text: 'ИГРА' });
  await picture(page, 'save-name');
  await tapKey(page, 'Enter');
  await waitUntil(page, 'the save in the list of saved games',
    `[...document.getElementById('saves').options].some((option) => /^ИГРА/i.test(option.textContent))`);
  await waitUntil(page, 'the phone\'s keyboard to close', `document.activeElement.id !== 'typing'`);
}));

test('the cabinet\'s key bar acts as its keys when tapped', { timeout: 60000 }, () => onPhone(phones[0], 'lang=ru&sound=0', async (page) => {
  await waitToHear(page, 'Ваше имя :');
  await tapKey(page, 'Enter');
  await waitToHear(page, 'Ваши деньги-10000 Ставка -');
  const box = await canvasBox(page);
  const cell = (column, row) => [box.left + (column - 0.5) * box.width / 80, box.top + (row - 0.5) * box.height / 25];
  await tapAt(page, ...cell(57, 25));  // "F10 Выход"
  await waitToHear(page, 'Вы действительно выходите ?');
  await tapKey(page, '0');
  await tapAt(page, ...cell(8, 25));  // "F1 Спpавка"
  await waitToHear(page, /^С П Р А В К А\n/);
  await picture(page, 'help');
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
