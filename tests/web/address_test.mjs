// SPDX-License-Identifier: GPL-2.0-or-later
// The address's settings in headless Chromium, taken by the desktop game's rules: a seed that is
// no seed, or a replay's speed that --speed would refuse, starts no game and says why; a language
// is taken in any case and with its region.
// Run: KESTROM_SITE=build-web/site node tests/web/address_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateRawSync } from 'node:zlib';

import { evaluate, pressKey } from './browser.mjs';
import { onPage, frame, waitForText, endLine, waitForNote } from './page_steps.mjs';

// What a setting must be, and what the page says of a refused one, in the page's language.
const rules = {
  seed: { ru: 'десятичным числом от 0 до 18446744073709551615', en: 'a decimal number from 0 to 18446744073709551615' },
  speed: { ru: 'числом от 0\\.1 до 100 или max', en: 'a number from 0\\.1 to 100, or max' },
};
const refusals = {
  ru: (name, shown) => `^Настройка адреса ${name}=${shown} отклонена: ${name} должен быть ${rules[name].ru}\\.`,
  en: (name, shown) => `^The address's ${name}=${shown} is refused: the ${name} must be ${rules[name].en}\\.`,
};

const replay = readFileSync(join(dirname(fileURLToPath(import.meta.url)), '../replays/a-pair.replay'));
const replayLink = `#replay=${deflateRawSync(replay).toString('base64url')}`;

// Seeds the desktop game refuses (KESTROM_SEED), and speeds of a replay that --speed refuses: the
// page says so and starts no game, not even at a key or a click.
const refused = [
  ['seed', 'abc', 'ru'], ['seed', '-1', 'ru'], ['seed', '1e3', 'ru'], ['seed', '18446744073709551616', 'ru'],
  ['seed', '%2B5', 'ru'], ['seed', '%205', 'ru'], ['seed', 'abc', 'en'],
  ['speed', '1000', 'ru'], ['speed', '0', 'ru'], ['speed', '1e1', 'ru'], ['speed', 'fast', 'en'],
];
for (const [name, value, lang] of refused) {
  test(`?${name}=${value} starts no game and says what a ${name} must be (?lang=${lang})`, { timeout: 30000 }, () => onPage(`lang=${lang}&${name}=${value}${name === 'speed' ? replayLink : ''}`, async (page) => {
    const shown = decodeURIComponent(value);
    const refusal = refusals[lang](name, shown.replace(/[+]/g, '\\+'));
    await waitForNote(page, new RegExp(refusal));
    await pressKey(page, 'Enter');
    await evaluate(page, `document.getElementById('cabinet').click()`);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const nothingDrawn = (await frame(page)).every((value, i) => i % 4 === 3 || value === 0);
    assert.ok(nothingDrawn, 'a game started');
    assert.match(await evaluate(page, endLine), new RegExp(refusal));
    assert.equal(await evaluate(page, `document.getElementById('replay-notice').hidden`), true);
  }));
}

// A language the desktop game takes from a locale, in any case and with its region, is the
// game's language, whatever the browser's own (Russian here).
for (const lang of ['EN', 'en-US', 'en_gb']) {
  test(`?lang=${lang} plays in English`, { timeout: 30000 }, () => onPage(`lang=${lang}`, async (page) => {
    await waitForText(page, 32, 19, 'Your name: ');
  }, { beforeLoad: (page) => page.send('Emulation.setUserAgentOverride', { userAgent: 'Mozilla/5.0', acceptLanguage: 'ru-RU' }) }));
}
