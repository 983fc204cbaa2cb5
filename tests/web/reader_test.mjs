// SPDX-License-Identifier: GPL-2.0-or-later
// The web page as a screen reader and a keyboard without a mouse meet it, in headless Chromium:
// the live region's transcript of a whole game in the game's language is enough to play it (the
// stake as it is typed, the result, the questions with their answer keys, what a save, a load,
// Esc, F4 and a declined quit did, the messages, the help, the game over), in Russian words where
// the screen writes a Latin look-alike; the game area is an application named with its keys and
// has the focus from the start; Tab moves between the page's controls; and axe-core finds no
// fault of any impact in any of those states.
// Run: KESTROM_SITE=build-web/site node tests/web/reader_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { evaluate, pressKey, typeText } from './browser.mjs';
import { allViolations, waitToHear, waitUntil } from './listening.mjs';
import { onPage } from './page_steps.mjs';

async function noViolation(page, where) {
  assert.deepEqual(await allViolations(page), [], `axe-core on ${where}`);
}

// Every line the live region is given, kept from the page's start (the region keeps only the last few).
const keepTranscript = (page) => page.send('Page.addScriptToEvaluateOnNewDocument', { source: `
  window.transcript = [];
  document.addEventListener('DOMContentLoaded', () => new MutationObserver((records) => {
    for (const { addedNodes } of records) for (const node of addedNodes) window.transcript.push(node.textContent);
  }).observe(document.getElementById('reader'), { childList: true }));` });

// What each edition says. Seed 36's first spin stops on "$", "$" and "♦": three times the stake.
const editions = [
  {
    language: 'ru', canvas: /^Игровой автомат kestrom.*F2 сохранить.*F10 выход/, help: /^С П Р А В К А\n/,
    transcript: [
      'Ваше имя :', 'Ваше имя : Иван', 'Ваши деньги-10000 Ставка -', '1', '2', 'Ставка - 1', '0', '0',
      'доллар, доллар, бубны. Победа 300$', 'Ваши деньги-10200 Ставка -',
      'Вы действительно выходите ? 0 - нет, любая другая клавиша - да', 'Игра продолжается', 'Звук выключен', 'Звук включён',
      'Введите имя файла :', 'igra.sav - сохранено.', 'Введите имя файла :', 'Отменено.',
      'Введите имя файла :', 'nofile.sav - не найден.', 'Введите имя файла :', 'igra.sav - загружено.',
      /^С П Р А В К А\n.*продолжения/s, 'Ваши деньги-10200 Ставка -', 'К сожалению,вы покидаете игру!',
    ],
  },
  {
    language: 'en', canvas: /^The slot machine kestrom.*F2 save.*F10 leave/, help: /^H E L P\n/,
    transcript: [
      'Your name:', 'Your name: Ivan', 'Your money: 10000 Stake:', '1', '2', 'Stake: 1', '0', '0',
      'dollar, dollar, diamonds. Win 300$', 'Your money: 10200 Stake:',
      'Do you really want to quit? 0 - no, any other key - yes', 'The game goes on', 'Sound off', 'Sound on',
      'Enter a file name:', 'igra.sav saved.', 'Enter a file name:', 'Cancelled.',
      'Enter a file name:', 'nofile.sav not found.', 'Enter a file name:', 'igra.sav loaded.',
      /^H E L P\n/, 'Your money: 10200 Stake:', 'Sorry, your game is over!',
    ],
  },
];

// The transcript heard in order: each call waits for the next expected line to be said after
// the ones already heard.
function listener(page, transcript) {
  let next = 0;  // of the expected lines
  let heardUpTo = 0;  // of the lines said
  return async (count = 1) => {
    for (const end = next + count; next < end; ++next) {
      const expected = transcript[next];
      const test = expected instanceof RegExp ? `new RegExp(${JSON.stringify(expected.source)}, ${JSON.stringify(expected.flags)}).test(line)` : `line === ${JSON.stringify(expected)}`;
      heardUpTo = 1 + await waitUntil(page, `the screen reader to hear ${expected}`,
        `(() => { const at = window.transcript.slice(${heardUpTo}).findIndex((line) => ${test}); return at >= 0 && at + ${heardUpTo} + 1; })()`, 20000) - 1;
    }
  };
}

for (const { language, canvas, help, transcript } of editions) {
  test(`the transcript of a whole game is enough to play it (?lang=${language}), and axe-core finds no fault in any state`, { timeout: 120000 }, () => onPage(`lang=${language}&seed=36&sound=0`, async (page) => {
    const hear = listener(page, transcript);
    // A file command, its name typed once the prompt has been heard.
    const nameFile = async (key, name) => {
      await pressKey(page, key);
      await hear();
      await typeText(page, name);
      await pressKey(page, 'Enter');
    };
    await hear();
    assert.equal(await evaluate(page, 'document.documentElement.lang'), language);
    const area = await evaluate(page, `(() => {
      const canvas = document.getElementById('cabinet');
      return { role: canvas.getAttribute('role'), label: canvas.getAttribute('aria-label'),
        focused: document.getElementById('screen').contains(document.activeElement) };
    })()`);
    assert.equal(area.role, 'application');
    assert.match(area.label, canvas);
    assert.ok(area.focused, 'the game area has no focus at the start');
    await noViolation(page, 'the start screen');
    await typeText(page, language === 'ru' ? 'Иван' : 'Ivan');
    await pressKey(page, 'Enter');
    await hear(2);
    await noViolation(page, 'the bet line');
    for (const key of ['1', '2', 'Backspace', '0', '0']) {
      await pressKey(page, key);
      await hear();
    }
    await pressKey(page, 'Enter');
    await hear(2);
    await pressKey(page, 'F10');
    await hear();
    await noViolation(page, 'the exit question');
    await pressKey(page, '0');
    await hear();
    for (const _ of [1, 2]) {
      await pressKey(page, 'F4');
      await hear();
    }
    await nameFile('F2', 'igra');
    await hear();
    await pressKey(page, 'F3');
    await hear();
    await pressKey(page, 'Escape');
    await hear();
    await nameFile('F3', 'nofile');
    await hear();
    await noViolation(page, 'a message');
    await nameFile('F3', 'igra');
    await hear();
    await pressKey(page, 'F1');
    await hear();
    await noViolation(page, 'the help');
    // Enter turns the help's pages, the last one back to the bet line.
    for (;;) {
      const before = await evaluate(page, 'window.transcript.length');
      await pressKey(page, 'Enter');
      const last = await waitUntil(page, 'the help to turn its page or end', `window.transcript.length > ${before} && window.transcript.at(-1)`);
      if (!help.test(last)) break;
    }
    await hear();
    await typeText(page, '99999');
    await pressKey(page, 'Enter');
    await hear();
    await noViolation(page, 'the game over');

    // Nothing read out of a reel's click.
    const said = await evaluate(page, 'window.transcript');
    assert.ok(!said.some((line) => /^[☺☻♥♦♣♠$ ]+$/.test(line)), `a reel click was read out: ${said.join(' | ')}`);
  }, { beforeLoad: keepTranscript }));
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
