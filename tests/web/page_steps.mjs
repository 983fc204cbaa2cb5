// SPDX-License-Identifier: GPL-2.0-or-later
// What the page's tests share: the built site served on 127.0.0.1 for the test file, a fresh
// browser on the page, the screen read from the canvas, and a player's steps.
import { before, after, test } from 'node:test';
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchBrowser, navigate, evaluate, pressKey, typeText } from './browser.mjs';
import { waitUntil } from './listening.mjs';
import { serveSite } from './site_server.mjs';
import { loadFont, showsText, foregroundAt, numberAt, cp866 } from './vga_screen.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const siteDirectory = process.env.KESTROM_SITE ?? join(here, '../../build-web/site');
export const font = loadFont(join(siteDirectory, 'cp866-8x16.psf.gz'));

// A test that measures time: its name ends in "(timed)". make web-test runs every test file at once
// with these left out (KESTROM_WEB_TESTS=untimed), then only these, one file at a time; a file run
// on its own runs them all.
export function timedTest(name, options, body) {
  return test(`${name} (timed)`, { ...options, skip: process.env.KESTROM_WEB_TESTS === 'untimed' }, body);
}

export let site;
before(async () => { site = await serveSite(siteDirectory); });
after(async () => { await site.close(); });

// Runs body on the page in a fresh browser, at the address with these settings (Russian unless
// they say otherwise: headless Chromium's own language is English), its window this size and
// beforeLoad run on it first; nothing may reach the console.
export async function onPage(settings, body, { windowSize, beforeLoad = async () => {} } = {}) {
  const page = await launchBrowser(windowSize);
  try {
    await beforeLoad(page);
    await navigate(page, `${site.url}?${/lang=/.test(settings) ? '' : 'lang=ru&'}${settings}`);
    await body(page);
    assert.deepEqual(page.problems, []);
    assert.deepEqual(site.sent.filter((request) => request.missing), [], 'a request the site cannot answer');
  } finally {
    await page.close();
  }
}

// The canvas's pixels, RGBA, as the page holds them (read through a copy, which is read once).
export async function frame(page) {
  const base64 = await evaluate(page, `(() => {
    const canvas = document.getElementById('cabinet');
    const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
    copy.drawImage(canvas, 0, 0);
    const data = copy.getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  })()`);
  return new Uint8Array(Buffer.from(base64, 'base64'));
}

export async function waitFor(page, what, check, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const pixels = await frame(page);
    const result = check(pixels);
    if (result) return result;
    if (Date.now() > deadline) assert.fail(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

export const waitForText = (page, column, row, text, timeoutMs) =>
  waitFor(page, `"${text}" at (${column}, ${row})`, (pixels) => showsText(font, pixels, column, row, text), timeoutMs);

export const purse = (pixels) => (showsText(font, pixels, 31, 5, 'Ваши деньги-') ? numberAt(font, pixels, 43, 5) : null);

export async function enterName(page, name) {
  await waitForText(page, 32, 19, 'Ваше имя : ');
  await typeText(page, name);
  await waitForText(page, 43, 19, name);
  await pressKey(page, 'Enter');
  await waitForText(page, 34, 7, 'Ставка -');
}

// A stake of 100 and a spin; the purse when the round is over. Listening, the canvas is not read
// while the round sounds (reading it holds up the page, and so the game's sound): the screen
// reader's live region says when it is over, the result (a line ending in its amount) and then
// the next stake prompt, once the result's sound has played.
export async function playRound(page, before, { listening = false } = {}) {
  // The live region keeps its last lines only: the lines it had before are told apart by identity.
  if (listening) await evaluate(page, `window.heardBeforeRound = new Set(document.getElementById('reader').children); true`);
  await typeText(page, '100');
  await waitForText(page, 43, 7, '100');
  await pressKey(page, 'Enter');
  if (listening) {
    await waitUntil(page, 'the round to be over', `(() => {
      const heard = [...document.getElementById('reader').children].filter((line) => !window.heardBeforeRound.has(line));
      const result = heard.findIndex((line) => /\\d+\\$$/.test(line.textContent));
      return result >= 0 && heard.length > result + 1;
    })()`, 20000);
  } else {
    await waitFor(page, 'the stake to leave the purse', (pixels) => purse(pixels) === before - 100);
  }
  const result = await waitFor(page, 'a result label to light', (pixels) => {
    const won = foregroundAt(font, pixels, 35, 21, 'П') === 10;
    const lost = foregroundAt(font, pixels, 49, 21, 'П') === 10;
    return won || lost ? { won, lost, pixels } : null;
  }, 20000);
  assert.notEqual(result.won, result.lost, 'both result labels lit');
  if (result.won) {
    const amount = numberAt(font, result.pixels, 35, 23);
    assert.ok(amount > 0, 'a win without its amount');
    return waitFor(page, `the purse to gain ${amount}`, (pixels) => purse(pixels) === before - 100 + amount && purse(pixels));
  }
  assert.ok(showsText(font, result.pixels, 50, 23, '100$'), 'a loss without the stake lost');
  return waitFor(page, 'the purse after the loss', (pixels) => purse(pixels) === before - 100 && purse(pixels));
}


export const endLine = `(() => { const line = document.getElementById('end'); return !line.hidden && line.textContent; })()`;
export const blackScreen = (pixels) => pixels.every((value, i) => value === (i % 4 === 3 ? 255 : 0));

// A saved game as the desktop game writes it: the name, a cp866 code of three digits a character
// padded with zeros to 48 digits, then the purse, seven digits each written as 48 plus the digit;
// lines ended by CR LF, 71 bytes.
export function desktopSave(name, purse) {
  const codes = cp866(name).map((code) => String(code).padStart(3, '0')).join('').padEnd(48, '0');
  const money = [...String(purse).padStart(7, '0')].map((digit) => String(48 + Number(digit)).padStart(3, '0')).join('');
  return `${codes}\r\n${money}`;
}

// Presses F2 or F3 and answers its prompt with this file name.
export async function nameFile(page, key, name) {
  await pressKey(page, key);
  await waitForText(page, 31, 17, 'Введите имя файла : ');
  await typeText(page, name);
  await pressKey(page, 'Enter');
}

export async function saveAs(page, name) {
  await nameFile(page, 'F2', name);
  await waitForText(page, 31, 17, ' '.repeat(30));
}

export const loadAs = (page, name) => nameFile(page, 'F3', name);

// The line below the screen once it says something that matches.
export async function waitForNote(page, pattern, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  let said = await evaluate(page, endLine);
  while (!(said && pattern.test(said)) && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    said = await evaluate(page, endLine);
  }
  assert.match(said || '(nothing)', pattern);
  return said;
}

// Chooses a file at the page's upload control, as a player does in the file picker.
export async function uploadFile(page, path) {
  const { root } = await page.send('DOM.getDocument', {});
  const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#upload-file' });
  await page.send('DOM.setFileInputFiles', { nodeId, files: [path] });
}

export const listedSaves = (page) => evaluate(page, `[...document.getElementById('saves').options].map((option) => option.value)`);

// What the speaker's worklet sends to the speakers, recorded by a worklet of the test's own that
// the page's worklet node is connected to as well.
export const recordSpeaker = `(() => {
  const PageNode = AudioWorkletNode;
  const recorder = 'registerProcessor("test-recorder", class extends AudioWorkletProcessor {' +
    'process(inputs) { if (inputs[0][0]) this.port.postMessage(inputs[0][0].slice()); return true; } });';
  window.speakerRecording = { rate: 0, blocks: [] };
  window.AudioWorkletNode = class extends PageNode {
    constructor(context, name, options) {
      super(context, name, options);
      if (name !== 'kestrom-speaker') return;
      window.speakerRecording.rate = context.sampleRate;
      const url = URL.createObjectURL(new Blob([recorder], { type: 'text/javascript' }));
      context.audioWorklet.addModule(url).then(() => {
        const tap = new PageNode(context, 'test-recorder', { numberOfInputs: 1, numberOfOutputs: 0 });
        this.connect(tap);
        tap.port.onmessage = ({ data }) => window.speakerRecording.blocks.push(Array.from(data));
      });
    }
  };
})()`;
