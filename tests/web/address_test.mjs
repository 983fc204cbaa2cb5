// SPDX-License-Identifier: GPL-2.0-or-later
// The address's settings in headless Chromium, taken by the desktop game's rules: a seed that is
// no seed starts no game and says why, a language is taken in any case and with its region.
// Run: KESTROM_SITE=build-web/site node tests/web/address_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { evaluate, pressKey } from './browser.mjs';
import { onPage, frame, waitForText, endLine, waitForNote } from './page_steps.mjs';

// What the page says of a refused seed, in the page's language.
const refusals = {
  ru: (shown) => `^Настройка адреса seed=${shown} отклонена: seed должен быть десятичным числом от 0 до 18446744073709551615\\.`,
  en: (shown) => `^The address's seed=${shown} is refused: the seed must be a decimal number from 0 to 18446744073709551615\\.`,
};

// Seeds the desktop game refuses (KESTROM_SEED): the page says so and starts no game, not even
// at a key or a click.
for (const [seed, lang] of [['abc', 'ru'], ['-1', 'ru'], ['1e3', 'ru'], ['18446744073709551616', 'ru'], ['%2B5', 'ru'], ['%205', 'ru'], ['abc', 'en']]) {
  test(`?seed=${seed} starts no game and says what a seed must be (?lang=${lang})`, { timeout: 30000 }, () => onPage(`lang=${lang}&seed=${seed}`, async (page) => {
    const shown = decodeURIComponent(seed);
    const refusal = refusals[lang](shown.replace(/[+]/g, '\\+'));
    await waitForNote(page, new RegExp(refusal));
    await pressKey(page, 'Enter');
    await evaluate(page, `document.getElementById('cabinet').click()`);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const nothingDrawn = (await frame(page)).every((value, i) => i % 4 === 3 || value === 0);
    assert.ok(nothingDrawn, 'a game started');
    assert.match(await evaluate(page, endLine), new RegExp(refusal));
  }));
}

// A language the desktop game takes from a locale, in any case and with its region, is the
// game's language, whatever the browser's own (Russian here).
for (const lang of ['EN', 'en-US', 'en_gb']) {
  test(`?lang=${lang} plays in English`, { timeout: 30000 }, () => onPage(`lang=${lang}`, async (page) => {
    await waitForText(page, 32, 19, 'Your name: ');
  }, { beforeLoad: (page) => page.send('Emulation.setUserAgentOverride', { userAgent: 'Mozilla/5.0', acceptLanguage: 'ru-RU' }) }));
}
