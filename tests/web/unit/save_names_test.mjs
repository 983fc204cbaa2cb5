// SPDX-License-Identifier: GPL-2.0-or-later
// Which names the page's saves directory takes, and which of them it lists as saved games.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { isPlainName, isSaveName } from '../../../web/save_names.js';

test('a plain name is one file directly in the saves directory', () => {
  for (const name of ['IVAN.SAV', '.hidden.sav', 'Игра.sav', '..sav']) assert.equal(isPlainName(name), true, name);
  for (const name of ['', '.', '..', '../x.sav', 'a/b.sav', '/x.sav', undefined, 42]) assert.equal(isPlainName(name), false, String(name));
});

test('a saved game ends in .sav in either case', () => {
  for (const name of ['ivan.sav', 'IVAN.SAV', 'Ivan.Sav', '.sav']) assert.equal(isSaveName(name), true, name);
  for (const name of ['ivan.savx', 'ivan.sa', 'ivan', 'kestrom.hlp']) assert.equal(isSaveName(name), false, name);
});
