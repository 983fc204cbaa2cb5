// SPDX-License-Identifier: GPL-2.0-or-later
// The text mode as the test sees it, independently of the game's own drawing code: the VGA font
// file, code page 866 and the sixteen DAC colours turn a screen of cells into the 720 x 400 pixels
// a VGA adapter shows, and turn pixels back into what a cell shows.
import { readFileSync } from 'node:fs';
import { gunzipSync } from 'node:zlib';

const width = 720;
const height = 400;
const cellWidth = 9;
const cellHeight = 16;

const vgaColours = [
  [0x00, 0x00, 0x00], [0x00, 0x00, 0xAA], [0x00, 0xAA, 0x00], [0x00, 0xAA, 0xAA],
  [0xAA, 0x00, 0x00], [0xAA, 0x00, 0xAA], [0xAA, 0x55, 0x00], [0xAA, 0xAA, 0xAA],
  [0x55, 0x55, 0x55], [0x55, 0x55, 0xFF], [0x55, 0xFF, 0x55], [0x55, 0xFF, 0xFF],
  [0xFF, 0x55, 0x55], [0xFF, 0x55, 0xFF], [0xFF, 0xFF, 0x55], [0xFF, 0xFF, 0xFF],
];

// What the PC shows for codes 1-31 and 127; the rest of code page 866 is the WHATWG "ibm866".
const lowGlyphs = ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼';
const codeOf = new Map();
const decoder = new TextDecoder('ibm866');
for (let code = 255; code >= 32; --code) codeOf.set(decoder.decode(Uint8Array.of(code)), code);
codeOf.set('⌂', 127);
for (let code = 1; code < 32; ++code) codeOf.set(lowGlyphs[code], code);
codeOf.set(' ', 32);

export function cp866(text) {
  return [...text].map((character) => {
    if (!codeOf.has(character)) throw new Error(`no code page 866 code for ${character}`);
    return codeOf.get(character);
  });
}

// The 256 glyphs of a PSF 1 font of 8 x 16 (gzipped, as the site keeps it): 16 bytes each, the
// leftmost pixel in the high bit.
export function loadFont(path) {
  const bytes = gunzipSync(readFileSync(path));
  if (bytes[0] !== 0x36 || bytes[1] !== 0x04 || bytes[3] !== cellHeight) throw new Error(`${path}: not a PSF 1 font of 8 x 16`);
  return Array.from({ length: 256 }, (_, code) => bytes.subarray(4 + code * 16, 4 + code * 16 + 16));
}

// Whether a cell's pixel shows the foreground: eight columns from the font, and a ninth that
// repeats the eighth for the line-drawing codes 192-223.
function lit(font, code, x, y) {
  const column = x === 8 ? (code >= 192 && code <= 223 ? 7 : -1) : x;
  return column >= 0 && ((font[code][y] << column) & 0x80) !== 0;
}

// RGBA pixels of a screen given as rows of cells { code, foreground, background, hidden }.
export function drawScreen(font, cells) {
  const pixels = new Uint8Array(width * height * 4);
  for (let row = 0; row < 25; ++row) {
    for (let column = 0; column < 80; ++column) {
      const { code, foreground, background, hidden } = cells[row][column];
      for (let y = 0; y < cellHeight; ++y) {
        for (let x = 0; x < cellWidth; ++x) {
          const colour = vgaColours[!hidden && lit(font, code, x, y) ? foreground : background];
          const at = ((row * cellHeight + y) * width + column * cellWidth + x) * 4;
          pixels.set([...colour, 255], at);
        }
      }
    }
  }
  return pixels;
}

// A screen in the tests' golden format: [text] rows, [foreground] and [background] hex digits a
// cell, [blink] "*" for a blinking cell; blinking cells drawn in the phase given.
export function goldenCells(path, blinkShown) {
  const sections = {};
  let section = null;
  for (const line of readFileSync(path, 'utf8').split('\n')) {
    if (/^\[\w+\]$/.test(line)) sections[section = line] = [];
    else if (section) sections[section].push(line);
  }
  return sections['[text]'].slice(0, 25).map((text, row) => cp866(text).map((code, column) => ({
    code,
    foreground: parseInt(sections['[foreground]'][row][column], 16),
    background: parseInt(sections['[background]'][row][column], 16),
    hidden: !blinkShown && sections['[blink]'][row][column] === '*',
  })));
}

// Reading a frame back. A cell shows the glyph whose lit pixels are exactly those not in one of
// the cell's colours, that colour being its background.
const pixelAt = (column, row, x, y) => ((row * cellHeight + y) * width + column * cellWidth + x) * 4;
const colourIndex = (pixels, at) => vgaColours.findIndex(([r, g, b]) => pixels[at] === r && pixels[at + 1] === g && pixels[at + 2] === b);

function cellColours(pixels, column, row) {
  const found = new Set();
  for (let y = 0; y < cellHeight; ++y) for (let x = 0; x < cellWidth; ++x) found.add(colourIndex(pixels, pixelAt(column, row, x, y)));
  return [...found];
}

function cellMask(pixels, column, row, background) {
  let bits = '';
  for (let y = 0; y < cellHeight; ++y) for (let x = 0; x < 8; ++x) bits += colourIndex(pixels, pixelAt(column, row, x, y)) === background ? '0' : '1';
  return bits;
}

function glyphMask(font, code) {
  let bits = '';
  for (let y = 0; y < cellHeight; ++y) for (let x = 0; x < 8; ++x) bits += lit(font, code, x, y) ? '1' : '0';
  return bits;
}

// The background under which the cell (zero-based) shows the glyph, or null when it does not.
function backgroundShowing(font, pixels, column, row, code) {
  const wanted = glyphMask(font, code);
  return cellColours(pixels, column, row).find((colour) => cellMask(pixels, column, row, colour) === wanted) ?? null;
}

// Whether the cells from (column, row), 1-based, show the text, in any colours.
export function showsText(font, pixels, column, row, text) {
  return cp866(text).every((code, i) => backgroundShowing(font, pixels, column - 1 + i, row - 1, code) !== null);
}

// The colour the glyph at (column, row), 1-based, is drawn in; null when the cell does not show it.
export function foregroundAt(font, pixels, column, row, character) {
  const [code] = cp866(character);
  const background = backgroundShowing(font, pixels, column - 1, row - 1, code);
  if (background === null) return null;
  return cellColours(pixels, column - 1, row - 1).find((colour) => colour !== background) ?? null;
}

// The decimal number shown from (column, row), 1-based, up to the first cell that is not a digit.
export function numberAt(font, pixels, column, row) {
  let digits = '';
  for (let i = 0; column + i <= 80; ++i) {
    const digit = [...'0123456789'].find((d) => backgroundShowing(font, pixels, column - 1 + i, row - 1, d.charCodeAt(0)) !== null);
    if (digit === undefined) break;
    digits += digit;
  }
  return digits === '' ? null : Number(digits);
}
