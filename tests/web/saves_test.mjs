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
  { file: 'ПУСТОЙ.sav', contents: '', says: /^ПУСТОЙ\.sav — не сохранённая игра: в нём нет двух строк/ },
  { file: 'ЛИШНЕЕ.sav', contents: `${desktopGame}\r\nmore`, says: /^ЛИШНЕЕ\.sav — не сохранённая игра/ },
  { file: 'ОБРЕЗОК.sav', contents: desktopGame.slice(0, 60), says: /^ОБРЕЗОК\.sav — не сохранённая игра/ },
  { file: 'ДЕВЯТЬБУК.sav', contents: desktopGame, says: /принимает не больше 8 знаков перед \.sav/ },
  { file: '日本.sav', contents: desktopGame, says: /^日本\.sav: в строке имени файла игры нельзя набрать 日 本\.$/ },
  { file: 'ИГРА.txt', contents: desktopGame, says: /^ИГРА\.txt — не сохранённая игра: имя не оканчивается на \.sav/ },
  { file: 'очень-длинное-имя-файла.sav', contents: '0'.repeat(70000), says: /занимает 69 КБ: это слишком много для сохранённой игры/ },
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
    await waitForNote(page, /^ЗАПАС\.sav среди сохранённых игр/);
    assert.deepEqual(answers, []);
    await upload(777);
    await waitForNote(page, /^ЗАПАС\.sav оставлен как был/);
    assert.deepEqual(answers, ['confirm: ЗАПАС.sav уже есть среди сохранённых игр. Заменить его загруженным файлом?']);
    await loadsPurse(12345);
    await upload(777);
    await waitForNote(page, /^ЗАПАС\.sav среди сохранённых игр/);
    assert.equal(answers.length, 2);
    await loadsPurse(777);
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
}));

// A save made on a PC in capitals beside one in small letters: each keeps its name, and the
// name typed with its capitals loads the file of that name.
test('an uploaded IVAN.SAV beside ivan.sav loads when IVAN is typed, and ivan loads the other', { timeout: 60000 }, () => onPage('', async (page) => {
  const directory = mkdtempSync(join(tmpdir(), 'kestrom-uploads-'));
  try {
    await enterName(page, 'Петр');
    for (const [file, money] of [['ivan.sav', 1111111], ['IVAN.SAV', 2222222]]) {
      writeFileSync(join(directory, file), desktopSave('Иван', money), 'latin1');
      await uploadFile(page, join(directory, file));
      await waitForNote(page, new RegExp(`^${file.replace('.SAV', '.sav').replace('.', '\\.')} среди сохранённых игр`));
    }
    assert.deepEqual(await listedSaves(page), ['IVAN.sav', 'ivan.sav']);
    for (const [name, money] of [['IVAN', 2222222], ['ivan', 1111111]]) {
      await loadAs(page, name);
      await waitFor(page, `the purse of ${name}.sav`, (pixels) => purse(pixels) === money);
    }
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
}));
