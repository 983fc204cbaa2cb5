// SPDX-License-Identifier: GPL-2.0-or-later
// The names of saved games in the page's saves directory.

// A name a file can have directly in the saves directory: not empty, not "." or "..", no "/".
export const isPlainName = (name) => typeof name === 'string' && name !== '' && name !== '.' && name !== '..' && !name.includes('/');

// A saved game's name, which the page's controls list: ".sav" at its end, in either case.
export const isSaveName = (name) => name.toLowerCase().endsWith('.sav');
