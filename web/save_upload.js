// SPDX-License-Identifier: GPL-2.0-or-later
// What the page takes in from the player's computer as a saved game: a file of the two lines the
// game's save writes, under a name its file name prompt can type, so that F3 loads what it shows.
const largestUpload = 64 * 1024;  // not read beyond this: a saved game is 71 bytes
const nameLimit = 8;  // the characters the file name prompt takes before ".sav"

// The characters the prompt types into a name the save takes: the printable ones of code page 866
// (its upper half as the browser's ibm866 decoder gives it), "/" aside, as a save writes into the
// current directory only.
const typable = new Set([
  ...Array.from({ length: 95 }, (_, i) => String.fromCharCode(32 + i)).filter((character) => character !== '/'),
  '\u2302',  // code 127
  ...new TextDecoder('ibm866').decode(Uint8Array.from({ length: 128 }, (_, i) => 128 + i)),
]);

// Line 1: sixteen character codes of three digits; CR LF; line 2: the purse's digits (seven to
// ten), each stored as its character code. A DOS editor's line end or end-of-text mark may follow;
// a Unix editor's LF alone ends a line as well, as the game reads it.
const savedGameLines = /^((?:\d{3}){16})\r?\n((?:\d{3}){7,10})(?:\r?\n)?\x1a?$/;

function isSavedGame(bytes) {
  const lines = savedGameLines.exec(new TextDecoder('latin1').decode(bytes));
  if (!lines) return false;
  const fields = (line) => line.match(/\d{3}/g).map(Number);
  const digits = fields(lines[2]);
  return fields(lines[1]).every((code) => code <= 255) && digits.every((code) => code >= 48 && code <= 57) &&
    Number(String.fromCharCode(...digits)) <= 2 ** 31 - 1;
}

// Why the file name names no save the prompt can type, or null for a good one.
function nameProblem(fileName, stem, says) {
  if (stem === null) return says.notSavName(fileName);
  const characters = [...stem];
  const untypable = [...new Set(characters.filter((character) => !typable.has(character)))];
  if (untypable.length > 0) return says.untypable(fileName, untypable.join(' '));
  if (characters.length > nameLimit) return says.tooLong(fileName, nameLimit);
  return null;
}

// { name, bytes } for a file the saves can take, named as the game names a save (the name as
// typed, its case kept, then ".sav"), else { problem }: what the player is told, in the words
// of says (the page's texts for an upload).
export async function checkUpload(file, says) {
  if (file.size > largestUpload) return { problem: says.tooLarge(file.name, Math.ceil(file.size / 1024)) };
  const fileName = file.name.normalize('NFC');
  const stem = /\.sav$/i.test(fileName) ? fileName.slice(0, -4) : null;
  const problem = nameProblem(file.name, stem, says);
  if (problem) return { problem };
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (!isSavedGame(bytes)) return { problem: says.notSavedGame(file.name) };
  return { name: `${stem}.sav`, bytes };
}
