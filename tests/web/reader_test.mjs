// SPDX-License-Identifier: GPL-2.0-or-later
// The web page as a screen reader and a keyboard without a mouse meet it, in headless Chromium:
// the live region says the round's result and the messages in the game's language, the canvas
// has a text alternative, Tab moves between the page's controls, and axe-core finds no serious
// or critical fault on the start screen, the bet line, a message or the help.
// Run: KESTROM_SITE=build-web/site node tests/web/reader_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { evaluate, pressKey, typeText } from './browser.mjs';
import { heard, seriousViolations, waitToHear } from './listening.mjs';
import { onPage } from './page_steps.mjs';

async function noSeriousViolation(page, where) {
  assert.deepEqual(await seriousViolations(page), [], `axe-core on ${where}`);
}

// What each edition says. Seed 36's first spin stops on "$", "$" and "♦": three times the stake.
const editions = [
  {
    language: 'ru', name: 'Ваше имя :', betLine: 'Ваши деньги-10000 Ставка -',
    result: 'доллар, доллар, бубны. Победа 300$', after: 'Ваши деньги-10200 Ставка -',
    filePrompt: 'Введите имя файла :', missing: 'nofile.sav - не найден.', help: /^С П Р А В К А\n/,
    canvas: /^Текстовый экран игрового автомата/,
  },
  {
    language: 'en', name: 'Your name:', betLine: 'Your money: 10000 Stake:',
    result: 'dollar, dollar, diamonds. Win 300$', after: 'Your money: 10200 Stake:',
    filePrompt: 'Enter a file name:', missing: 'nofile.sav not found.', help: /^H E L P\n/,
    canvas: /^The slot machine's 80 by 25 text screen/,
  },
];

for (const edition of editions) {
  test(`the live region says the round, a missing file and the help (?lang=${edition.language}), and axe-core finds no serious fault`, { timeout: 90000 }, () => onPage(`lang=${edition.language}&seed=36&sound=0`, async (page) => {
    await waitToHear(page, edition.name);
    assert.equal(await evaluate(page, 'document.documentElement.lang'), edition.language);
    assert.match(await evaluate(page, `document.getElementById('cabinet').getAttribute('aria-label')`), edition.canvas);
    await noSeriousViolation(page, 'the start screen');
    await pressKey(page, 'Enter');
    await waitToHear(page, edition.betLine);
    await noSeriousViolation(page, 'the bet line');

    await typeText(page, '100');
    await pressKey(page, 'Enter');
    await waitToHear(page, edition.result, 20000);
    await waitToHear(page, edition.after);
    assert.ok(!(await heard(page)).some((line) => /^[☺☻♥♦♣♠$ ]+$/.test(line)), 'a reel click was read out');

    await pressKey(page, 'F3');
    await waitToHear(page, edition.filePrompt);
    await typeText(page, 'nofile');
    await pressKey(page, 'Enter');
    await waitToHear(page, edition.missing);
    await noSeriousViolation(page, 'a message');

    await pressKey(page, 'F1');
    await waitToHear(page, edition.help);
    await noSeriousViolation(page, 'the help');
  }));
}

test('Tab and Shift-Tab move between the page\'s controls and leave the game\'s keys to it', { timeout: 60000 }, () => onPage('lang=ru', async (page) => {
  await waitToHear(page, 'Ваше имя :');
  const focused = () => evaluate(page, 'document.activeElement.id');
  const reached = [];
  for (let i = 0; i < 12; ++i) {
    await pressKey(page, 'Tab');
    reached.push(await focused());
  }
  // With no saved game yet the list and Download are disabled: the upload is the control to reach,
  // then the replays' buttons, the licence's links, the browser's own controls, and round again to
  // the cabinet.
  for (const control of ['upload', 'cabinet']) assert.ok(reached.includes(control), `Tab never reached ${control}: ${reached}`);
  const before = await focused();
  await page.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9, modifiers: 8 });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9, modifiers: 8 });
  assert.notEqual(await focused(), before, 'Shift-Tab did not move the focus');
  const ring = await evaluate(page, 'getComputedStyle(document.activeElement).outlineStyle');
  assert.notEqual(ring, 'none', 'the focused control shows no focus ring');
  // Back on the cabinet, the keys are the game's again: the name typed ends the prompt.
  await evaluate(page, `document.getElementById('cabinet').focus()`);
  await typeText(page, 'Иван');
  await pressKey(page, 'Enter');
  await waitToHear(page, 'Ваше имя : Иван');
}));
