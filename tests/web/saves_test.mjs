// SPDX-License-Identifier: GPL-2.0-or-later
// The page's saved games in headless Chromium: every save the game reports as made is in the
// browser's storage, one that is not stored is reported as a failed write, each tab sees the saves
// of the others, and an upload is taken only when F3 can load it.
// Run: KESTROM_SITE=build-web/site node tests/web/saves_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { navigate, evaluate, pressKey } from './browser.mjs';
import { waitUntil } from './listening.mjs';
import {
  site, onPage, waitFor, waitForText, purse, enterName, desktopSave, saveAs, loadAs, waitForNote, uploadFile,
  listedSaves, nameFile,
} from './page_steps.mjs';

const blankMessage = ' '.repeat(30);

test('a save whose name starts with "." outlives a reload like any other', { timeout: 60000 }, () => onPage('', async (page) => {
  const names = ['.мой', '.'];
  await enterName(page, 'Иван');
  for (const name of names) await saveAs(page, name);
  for (const name of names) {
    await navigate(page);
    await enterName(page, 'Петр');
    assert.deepEqual(await listedSaves(page), ['..sav', '.мой.sav']);
    await loadAs(page, name);
    await waitForText(page, 32, 19, 'Ваше имя : Иван');
  }
}));

// The list follows the game's own saves in the same tab: each one is listed once the game has it
// in place, an overwrite listed once.
test('a save the game makes is listed at once, without a reload', { timeout: 60000 }, () => onPage('', async (page) => {
  await enterName(page, 'Иван');
  await saveAs(page, 'ПЕРВАЯ');
  await waitUntil(page, 'ПЕРВАЯ.sav listed', `document.getElementById('saves').options.length === 1`, 5000);
  await saveAs(page, 'ВТОРАЯ');
  await waitUntil(page, 'ВТОРАЯ.sav listed', `document.getElementById('saves').options.length === 2`, 5000);
  assert.deepEqual(await listedSaves(page), ['ВТОРАЯ.sav', 'ПЕРВАЯ.sav']);
}));

// A browser that keeps nothing for the page: a save is reported as the failed write it is, is not
// listed, and F3 does not find it.
const refusals = [
  {
    what: 'the database cannot be opened (site data blocked)',
    script: `IDBFactory.prototype.open = function () { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };`,
  },
  {
    what: 'the database refuses the write',
    script: `const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) { const request = put.apply(this, args); this.transaction.abort(); return request; };`,
  },
];
for (const { what, script } of refusals) {
  test(`when ${what}, F2 reports a write error and nothing is listed`, { timeout: 60000 }, () => onPage('', async (page) => {
    await enterName(page, 'Иван');
    await nameFile(page, 'F2', 'ИГРА');
    await waitForText(page, 31, 17, 'ИГРА.sav - ошибка записи.');
    await waitForText(page, 31, 17, blankMessage, 4000);
    assert.deepEqual(await listedSaves(page), []);
    await loadAs(page, 'ИГРА');
    await waitForText(page, 31, 17, 'ИГРА.sav - не найден.');
  }, { beforeLoad: (page) => page.send('Page.addScriptToEvaluateOnNewDocument', { source: script }) }));
}

test('a tab opened before another tab saved sees that save at F3 and at F2', { timeout: 90000 }, () => onPage('', async (first) => {
  const second = await first.openTab();
  await navigate(second, `${site.url}?lang=ru`);
  await enterName(second, 'Петр');
  await first.send('Page.bringToFront');
  await enterName(first, 'Иван');
  await saveAs(first, 'ОБЩИЙ');

  await second.send('Page.bringToFront');
  const deadline = Date.now() + 5000;
  while (!(await listedSaves(second)).includes('ОБЩИЙ.sav') && Date.now() < deadline);
  assert.deepEqual(await listedSaves(second), ['ОБЩИЙ.sav']);
  await nameFile(second, 'F2', 'ОБЩИЙ');
  await waitForText(second, 31, 17, 'ОБЩИЙ.sav - существует...');
  await waitForText(second, 31, 17, '...пеpеписать 1/да,0/нет.', 5000);
  await pressKey(second, '0');
  await waitForText(second, 31, 17, 'Введите имя файла : ');
  await pressKey(second, 'Escape');
  await waitForText(second, 31, 17, blankMessage);
  await loadAs(second, 'ОБЩИЙ');
  await waitForText(second, 32, 19, 'Ваше имя : Иван');
  assert.deepEqual(second.problems, []);
}));

// Files a player may pick that F3 could not load as they promise, and what the page says of each.
const desktopGame = desktopSave('Иван', 12345);
const refusedUploads = [
  { file: 'ПУСТОЙ.sav', contents: '', says: /^ПУСТОЙ\.sav is not a saved game: it does not hold/ },
  { file: 'ЛИШНЕЕ.sav', contents: `${desktopGame}\r\nmore`, says: /^ЛИШНЕЕ\.sav is not a saved game/ },
  { file: 'ОБРЕЗОК.sav', contents: desktopGame.slice(0, 60), says: /^ОБРЕЗОК\.sav is not a saved game/ },
  { file: 'ДЕВЯТЬБУК.sav', contents: desktopGame, says: /prompt takes at most 8 characters before \.sav/ },
  { file: '日本.sav', contents: desktopGame, says: /^日本\.sav: the game's file name prompt cannot type 日 本\.$/ },
  { file: 'ИГРА.txt', contents: desktopGame, says: /^ИГРА\.txt is not a saved game: its name does not end in \.sav/ },
  { file: 'очень-длинное-имя-файла.sav', contents: '0'.repeat(70000), says: /is 69 KB, too large for a saved game/ },
];
test('an upload that is no save the game can load is refused, saying why', { timeout: 60000 }, () => onPage('', async (page) => {
  const directory = mkdtempSync(join(tmpdir(), 'kestrom-uploads-'));
  try {
    await enterName(page, 'Петр');
    for (const { file, contents, says } of refusedUploads) {
      writeFileSync(join(directory, file), contents, 'latin1');
      await uploadFile(page, join(directory, file));
      await waitForNote(page, says, 5000);
      assert.deepEqual(await listedSaves(page), [], `${file} was listed`);
    }
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
}));

test('an upload over an existing save asks first, and keeps it unless told to replace it', { timeout: 60000 }, () => onPage('', async (page) => {
  const directory = mkdtempSync(join(tmpdir(), 'kestrom-uploads-'));
  const answers = [];
  page.on('Page.javascriptDialogOpening', ({ type, message }) => {
    answers.push(`${type}: ${message}`);
    page.send('Page.handleJavaScriptDialog', { accept: answers.length > 1 });  // no the first time, yes the next
  });
  try {
    await enterName(page, 'Петр');
    const upload = async (purseSaved) => {
      writeFileSync(join(directory, 'ЗАПАС.sav'), desktopSave('Иван', purseSaved), 'latin1');
      await uploadFile(page, join(directory, 'ЗАПАС.sav'));
    };
    const loadsPurse = async (expected) => {
      await loadAs(page, 'ЗАПАС');
      await waitFor(page, `the purse of ${expected}`, (pixels) => purse(pixels) === expected);
    };
    await upload(12345);
    await waitForNote(page, /^ЗАПАС\.sav is in the saves/);
    assert.deepEqual(answers, []);
    await upload(777);
    await waitForNote(page, /^ЗАПАС\.sav is kept as it was/);
    assert.deepEqual(answers, ['confirm: ЗАПАС.sav is in the saves already. Replace it with the uploaded file?']);
    await loadsPurse(12345);
    await upload(777);
    await waitForNote(page, /^ЗАПАС\.sav is in the saves/);
    assert.equal(answers.length, 2);
    await loadsPurse(777);
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
}));
