// SPDX-License-Identifier: GPL-2.0-or-later
// The ends of a game on the page in headless Chromium: Ctrl-C, a confirmed exit and a stake above
// the purse each leave the last screen (the game's, or cleared), the page's words for it, and a key
// that starts the next game.
// Run: KESTROM_SITE=build-web/site node tests/web/endings_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { evaluate, pressKey, typeText } from './browser.mjs';
import { showsText } from './vga_screen.mjs';
import { font, onPage, frame, waitFor, waitForText, enterName, endLine, blackScreen } from './page_steps.mjs';

// The ways a game ends: how a player ends it from the stake prompt, the page's words for it, and
// whether the last screen is the game's (Ctrl-C stops it where it stands) or cleared (the game
// clears the screen before it ends).
const endings = [
  {
    name: 'Ctrl-C', says: /^\^C — .*сыграть снова/, cleared: false, kept: [34, 7, 'Ставка -'],
    end: (page) => pressKey(page, 'c', { control: true }),
  },
  {
    name: 'Ctrl-C at the blinking name prompt', says: /^\^C — .*сыграть снова/, cleared: false, kept: [32, 19, 'Ваше имя : '],
    atNamePrompt: true, blinks: true,
    end: (page) => pressKey(page, 'c', { control: true }),
  },
  {
    name: 'a confirmed exit', says: /^Игра окончена.*сыграть снова/, cleared: true,
    end: async (page) => {
      await pressKey(page, 'F10');
      await waitForText(page, 31, 17, ' Вы действительно выходите ?');
      await pressKey(page, '1');
    },
  },
  {
    name: 'a stake above the purse', says: /^Игра окончена.*сыграть снова/, cleared: true,
    end: async (page) => {
      await typeText(page, '20000');
      await pressKey(page, 'Enter');
      await waitForText(page, 31, 17, 'К сожалению,вы покидаете игpу!');  // for 4 s, blinking
    },
  },
];
for (const ending of endings) {
  test(`${ending.name} ends the game on its last screen, and a key starts the next one`, { timeout: 30000 }, () => onPage('', async (page) => {
    if (ending.atNamePrompt) await waitForText(page, 32, 19, 'Ваше имя : ');
    else await enterName(page, '');
    await ending.end(page);
    const deadline = Date.now() + 10000;
    let said = await evaluate(page, endLine);
    while (!said && Date.now() < deadline) said = await evaluate(page, endLine);
    assert.match(said, ending.says);
    const last = await frame(page);
    assert.equal(blackScreen(last), ending.cleared);
    if (ending.kept) await waitForText(page, ...ending.kept, 1000);  // the last screen, kept
    if (ending.blinks) {
      const [column, row, text] = ending.kept;
      await waitFor(page, 'the kept screen to go on blinking', (pixels) => !showsText(font, pixels, column, row, text), 1000);
    }
    await pressKey(page, 'Enter');
    await waitForText(page, 32, 19, 'Ваше имя : ');
    assert.equal(await evaluate(page, endLine), false);
  }));
}
