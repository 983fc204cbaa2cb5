// SPDX-License-Identifier: GPL-2.0-or-later
// The page's check of an uploaded file, without a browser: what it takes as a saved game, under
// which name, and what it tells the player of a file it refuses.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { checkUpload } from '../../../web/save_upload.js';
import { pageTextsIn } from '../../../web/page_texts.js';

// A save as the game writes it: sixteen codes of three digits, CR LF, the purse's digits as codes.
const nameLine = '136' + '000'.repeat(15);  // "И" in code page 866, then code 0
const purseLine = [...'0010000'].map((digit) => String(48 + Number(digit)).padStart(3, '0')).join('');
const save = `${nameLine}\r\n${purseLine}`;
const upload = (name, text) => new File([text], name);
const says = pageTextsIn('en').uploadNotes;

test('a saved game is taken under its name with ".sav" in small letters', async () => {
  for (const [name, text, taken] of [
    ['IVAN.SAV', save, 'IVAN.sav'],
    ['ivan.sav', `${save}\r\n\x1a`, 'ivan.sav'],  // a DOS editor's line end and end-of-text mark
    ['unix.sav', `${nameLine}\n${purseLine}\n`, 'unix.sav'],  // a Unix editor's line ends
    ['Игра.sav', save, 'Игра.sav'],
    ['Йод.sav'.normalize('NFD'), save, 'Йод.sav'],  // decomposed letters, as some file systems keep them
  ]) {
    const checked = await checkUpload(upload(name, text), says);
    assert.equal(checked.problem, undefined, name);
    assert.equal(checked.name, taken);
    assert.equal(new TextDecoder('latin1').decode(checked.bytes), text);
  }
});

test('a file that is no save the game can load is refused, saying why', async () => {
  const cases = [
    ['save.txt', save, /its name does not end in \.sav/],
    ['a/b.sav', save, /cannot type \//],
    ['😀.sav', save, /cannot type 😀/],
    ['ninechars.sav', save, /at most 8 characters/],
    ['short.sav', `${nameLine}\r\n0480`, /does not hold the two lines/],
    ['huge.sav', `${nameLine}\r\n${'057'.repeat(10)}`, /does not hold the two lines/],  // 9999999999 > 2^31 - 1
    ['codes.sav', `${'999'.repeat(16)}\r\n${purseLine}`, /does not hold the two lines/],
    ['large.sav', 'x'.repeat(64 * 1024 + 1), /65 KB, too large for a saved game/],
  ];
  for (const [name, text, problem] of cases) {
    const checked = await checkUpload(upload(name, text), says);
    assert.match(checked.problem ?? '(taken)', problem, name);
    assert.equal(checked.bytes, undefined);
  }
});

test('the refusal is said in the page\'s language', async () => {
  const checked = await checkUpload(upload('save.txt', save), pageTextsIn('ru').uploadNotes);
  assert.match(checked.problem, /^save\.txt — не сохранённая игра/);
});
