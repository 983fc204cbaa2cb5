// SPDX-License-Identifier: GPL-2.0-or-later
// Replays on the page in headless Chromium: every replay under tests/replays/, played from its
// link, shows at each round's end and at the end the screen the headless host shows (cells and
// colours, the page's pixels against the raster drawn from the host's cells) and sounds its
// tones; a game played on the page comes back whole from "Save replay" and from "Share"; a bad
// link or file is refused in one line and nothing is played.
// Run: KESTROM_SITE=build-web/site node tests/web/replay_test.mjs (the headless reference is
// build/tests/web/replay_reference, or KESTROM_REPLAY_REFERENCE)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateRawSync } from 'node:zlib';

import { evaluate, pressKey, typeText } from './browser.mjs';
import { waitUntil } from './listening.mjs';
import {
  site, onPage, font, frame, waitFor, waitForText, waitForNote, purse, playRound, listedSaves, enterName, timedTest,
  recordSpeaker,
} from './page_steps.mjs';
import { drawScreen } from './vga_screen.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '../..');
const build = join(root, 'build');
const reference = process.env.KESTROM_REPLAY_REFERENCE ?? join(build, 'tests/web/replay_reference');
const replayDirectory = join(root, 'tests/replays');

function replayFiles(directory) {
  return readdirSync(directory, { withFileTypes: true, recursive: true })
    .filter((entry) => entry.isFile() && entry.name.endsWith('.replay'))
    .map((entry) => join(entry.parentPath ?? entry.path, entry.name))
    .sort();
}

// The headless host's screens and tones for the replay's text.
function headlessPlay(text) {
  if (!existsSync(reference)) throw new Error(`${reference} is missing: make build builds it`);
  const directory = mkdtempSync(join(tmpdir(), 'kestrom-replay-'));
  try {
    writeFileSync(join(directory, 'game.replay'), text);
    const helpAndCatalogues = [join(build, 'shell'), join(build, 'share/locale')];
    return JSON.parse(execFileSync(reference, [join(directory, 'game.replay'), ...helpAndCatalogues]).toString());
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
}

const linkFor = (text) => `speed=max#replay=${deflateRawSync(Buffer.from(text)).toString('base64url')}`;

// Every round's end and the end as the page shows them, the canvas taken when the page says.
const keepReplayScreens = `(() => {
  window.replayScreens = [];
  window.addEventListener('kestrom-replay', ({ detail }) => {
    const canvas = document.getElementById('cabinet');
    const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
    copy.drawImage(canvas, 0, 0);
    const pixels = copy.getImageData(0, 0, canvas.width, canvas.height).data;
    window.replayScreens.push({ round: detail.round, tones: detail.tones, pixels });
  });
})();`;
const keepScreens = (page) => page.send('Page.addScriptToEvaluateOnNewDocument', { source: keepReplayScreens });

async function pageScreen(page, index) {
  const base64 = await evaluate(page, `(() => {
    const data = window.replayScreens[${index}].pixels;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  })()`);
  return new Uint8Array(Buffer.from(base64, 'base64'));
}

// The raster of the host's cells ("ccaa" hex a cell), blinking cells in their phase at time.
function expectedPixels({ cells, time }) {
  const shown = Math.floor(time / 230) % 2 === 0;
  const rows = Array.from({ length: 25 }, (_, row) => Array.from({ length: 80 }, (_, column) => {
    const at = (row * 80 + column) * 4;
    const code = parseInt(cells.slice(at, at + 2), 16);
    const attribute = parseInt(cells.slice(at + 2, at + 4), 16);
    return { code, foreground: attribute & 15, background: (attribute >> 4) & 7, hidden: attribute >= 128 && !shown };
  }));
  return drawScreen(font, rows);
}

// The first cell whose pixels differ, named with what the host has there; null when none does.
function firstDifference(actual, screen) {
  const expected = expectedPixels(screen);
  for (let at = 0; at < expected.length; at += 4) {
    if (actual[at] === expected[at] && actual[at + 1] === expected[at + 1] && actual[at + 2] === expected[at + 2]) continue;
    const pixel = at / 4;
    const column = Math.floor((pixel % 720) / 9) + 1;
    const row = Math.floor(pixel / 720 / 16) + 1;
    const cell = screen.cells.slice(((row - 1) * 80 + column - 1) * 4, ((row - 1) * 80 + column) * 4);
    return `cell (${column}, ${row}): the host shows code ${parseInt(cell.slice(0, 2), 16)} in attribute 0x${cell.slice(2)}`;
  }
  return null;
}

// Chooses a replay file at the page's "Watch a replay" control, as a player does in the file picker.
async function uploadReplay(page, path) {
  await waitForText(page, 32, 19, 'Ваше имя : ');
  const { root: documentNode } = await page.send('DOM.getDocument', {});
  const { nodeId } = await page.send('DOM.querySelector', { nodeId: documentNode.nodeId, selector: '#replay-file' });
  await page.send('DOM.setFileInputFiles', { nodeId, files: [path] });
}

// Plays the replay's text on the page, from its link or a file the player uploads, and checks
// it against the headless host.
async function checkReplay(name, text, { upload = null, link = linkFor(text) } = {}) {
  const host = headlessPlay(text);
  await onPage(upload ? 'speed=max' : link, async (page) => {
    if (upload) await uploadReplay(page, upload);
    await waitForNote(page, /Повтор окончен|The replay is over/, 120000);
    const screens = await evaluate(page, 'window.replayScreens.map(({ round, tones }) => ({ round, tones }))');
    const expected = [...host.rounds, host.end];
    assert.deepEqual(screens.map(({ round }) => round), [...host.rounds.map(({ round }) => round), null], `${name}: the rounds`);
    for (const [index, screen] of expected.entries()) {
      const what = `${name}, ${screen.round < 0 ? 'the end' : `round ${screen.round}`} (${screen.time} ms)`;
      assert.equal(firstDifference(await pageScreen(page, index), screen), null, what);
      assert.deepEqual(screens[index].tones.slice(0, host.tones.length), host.tones.slice(0, screens[index].tones.length), `${what}: the tones`);
    }
    // At the end the page has every tone the host has; it silences the speaker as the game ends.
    const last = screens.at(-1).tones;
    assert.deepEqual(last.slice(0, host.tones.length), host.tones, `${name}: the tones at the end`);
    assert.ok(last.slice(host.tones.length).every(([, hz]) => hz === 0), `${name}: a tone after the host's last`);
    assert.deepEqual(await listedSaves(page), [], `${name}: the replay left a saved game`);
  }, { beforeLoad: keepScreens });
}

for (const path of replayFiles(replayDirectory)) {
  const name = relative(replayDirectory, path);
  test(`the replay ${name} shows on the page what it shows on the headless host`, { timeout: 180000 },
    () => checkReplay(name, readFileSync(path, 'utf8')));
}

test('an uploaded replay file plays as its link does', { timeout: 180000 }, () => {
  const [path] = replayFiles(replayDirectory);
  return checkReplay(relative(replayDirectory, path), readFileSync(path, 'utf8'), { upload: path });
});

// Captures the page's downloads and what it copies, for the test to read back.
const keepDownloads = `(() => {
  window.downloads = [];
  let last = null;
  const create = URL.createObjectURL;
  URL.createObjectURL = (blob) => { last = blob; return create(blob); };
  HTMLAnchorElement.prototype.click = function () { window.downloads.push({ name: this.download, blob: last }); };
  Object.defineProperty(navigator, 'share', { value: undefined });
  Object.defineProperty(navigator, 'clipboard', { value: { writeText: async (text) => { window.copied = text; } } });
})();`;

test('a game played on the page, a name with capitals, comes back whole as a file and as a link', { timeout: 180000 }, async () => {
  let saved;
  let shared;
  await onPage('seed=20270101', async (page) => {
    await waitForText(page, 32, 19, 'Ваше имя : ');
    await typeText(page, 'Bob');
    await pressKey(page, 'Enter');
    await waitForText(page, 34, 7, 'Ставка -');
    let money = await waitFor(page, 'the purse', purse);
    money = await playRound(page, money);
    await playRound(page, money);
    await evaluate(page, `document.getElementById('replay-save').click()`);
    saved = await evaluate(page, 'window.downloads.at(-1).blob.text()');
    assert.match(await evaluate(page, 'window.downloads.at(-1).name'), /^kestrom-\d{8}-\d{6}\.replay$/);
    await evaluate(page, `document.getElementById('replay-share').click()`);
    await waitForNote(page, /Ссылка на эту игру \(\d+ знаков\) скопирована/);
    shared = await evaluate(page, 'window.copied');
    // The picture is the raster itself, whatever the canvas's size on the page: the screen as the
    // click found it.
    const same = await evaluate(page, `(async () => {
      const canvas = document.getElementById('cabinet');
      const screen = new OffscreenCanvas(720, 400).getContext('2d');
      screen.drawImage(canvas, 0, 0);
      const downloads = window.downloads.length;
      document.getElementById('replay-picture').click();
      while (window.downloads.length === downloads) await new Promise((resolve) => setTimeout(resolve, 20));
      const { blob, name } = window.downloads.at(-1);
      const picture = await createImageBitmap(blob);
      const copy = new OffscreenCanvas(720, 400).getContext('2d');
      copy.drawImage(picture, 0, 0);
      const drawn = copy.getImageData(0, 0, 720, 400).data;
      const shown = screen.getImageData(0, 0, 720, 400).data;
      return [blob.type, name.endsWith('.png'), picture.width, picture.height, drawn.every((value, i) => value === shown[i])];
    })()`);
    assert.deepEqual(same, ['image/png', true, 720, 400, true]);
  }, { beforeLoad: (page) => page.send('Page.addScriptToEvaluateOnNewDocument', { source: keepDownloads }) });

  assert.equal(headlessPlay(saved).rounds.length, 2, saved);
  assert.match(saved, /^\d+ key "B"$/m, 'the capital typed is kept as the character typed');
  assert.match(shared, /^http:\/\/127\.0\.0\.1:\d+\/\?lang=ru&seed=20270101#replay=[A-Za-z0-9_-]+$/);
  await checkReplay('the game played on the page, from its file', saved);
  await checkReplay('the game played on the page, from its link', saved, { link: `speed=max${shared.slice(shared.indexOf('#'))}` });
});

const unlit = (pixels) => pixels.every((value, i) => i % 4 === 3 || value === 0);
const sample = readFileSync(replayFiles(replayDirectory)[0], 'utf8');
const refusals = [
  { what: 'a link too long', settings: `#replay=${'A'.repeat(400001)}`, note: /^Ссылка на повтор слишком длинная/ },
  { what: 'a link that is not base64url', settings: '#replay=%21%21', note: /^Ссылка на повтор повреждена/ },
  { what: 'a link cut short', settings: linkFor(sample).slice(0, -40), note: /^Ссылка на повтор повреждена/ },
  { what: 'another version of the format', settings: linkFor(sample.replace(/^kestrom-replay \d+/, 'kestrom-replay 3')), note: /^Этот повтор записан в другой версии формата \(3\)/ },
  { what: 'an edited replay', settings: linkFor(sample.replace('seed ', 'seed 1')), note: /^Этот повтор обрезан или изменён/ },
  { what: 'not a replay', settings: linkFor('PK\u0003\u0004'), note: /^Это не повтор kestrom\./ },
  { what: 'an edited replay, in English', settings: `lang=en&${linkFor(sample.replace('seed ', 'seed 1'))}`, note: /^This replay is cut short or was edited, and is not played \(line \d+: .+\)\. Press a key/ },
];
for (const { what, settings, note } of refusals) {
  test(`the page refuses ${what} in one line and plays nothing`, { timeout: 60000 }, () => onPage(settings, async (page) => {
    const said = await waitForNote(page, note);
    assert.doesNotMatch(said, /\n/);
    assert.ok(unlit(await frame(page)), 'the refused replay showed a screen');
    assert.deepEqual(await evaluate(page, 'window.replayScreens'), []);
    await pressKey(page, 'Enter');  // a key then starts a game of the player's own
    await waitFor(page, 'a game to start', (pixels) => !unlit(pixels));
    assert.equal(await evaluate(page, 'location.hash'), '');
  }, { beforeLoad: keepScreens }));
}

test('a replay pauses and goes on at Space and its button, and another key leaves it', { timeout: 120000 }, () => onPage(linkFor(sample).replace('speed=max', 'speed=4'), async (page) => {
  await waitFor(page, 'the replay to start', purse);
  const shown = () => evaluate(page, `[document.getElementById('replay-notice').hidden, document.getElementById('replay-play-pause').textContent]`);
  assert.deepEqual(await shown(), [false, 'Пауза']);
  assert.equal(await evaluate(page, `document.getElementById('replay-notice').textContent`), 'Повтор');
  await pressKey(page, ' ');
  assert.deepEqual(await shown(), [false, 'Дальше']);
  await new Promise((resolve) => setTimeout(resolve, 300));
  const still = await frame(page);
  await new Promise((resolve) => setTimeout(resolve, 1500));
  assert.deepEqual(await frame(page), still, 'the paused replay went on');
  await evaluate(page, `document.getElementById('replay-play-pause').click()`);
  assert.deepEqual(await shown(), [false, 'Пауза']);
  await waitFor(page, 'the replay to go on', (pixels) => !pixels.every((value, i) => value === still[i]));
  await pressKey(page, 'Enter');
  await waitForNote(page, /^Вы вышли из повтора/);
  assert.equal(await evaluate(page, `document.getElementById('replay-notice').hidden`), true);
}, { beforeLoad: keepScreens }));

// What the browser cannot do for the replay controls is told in a line of the page's language,
// never left to the console as an unhandled rejection (onPage fails on one).
for (const { what, broken, act, note } of [
  {
    what: 'a link the browser cannot make',
    broken: 'delete window.CompressionStream;',
    act: (page) => evaluate(page, `document.getElementById('replay-share').click()`),
    note: /^Ссылку на эту игру не удалось сделать в этом браузере\.$/,
  },
  {
    what: 'a replay file that cannot be read',
    broken: 'Blob.prototype.text = () => Promise.reject(new DOMException("gone", "NotReadableError"));',
    act: (page) => uploadReplay(page, join(replayDirectory, 'a-pair.replay')),
    note: /^Файл a-pair\.replay не удалось прочитать\.$/,
  },
]) {
  test(`${what} is told on the page`, { timeout: 60000 }, () => onPage('', async (page) => {
    await waitForText(page, 32, 19, 'Ваше имя : ');
    await act(page);
    await waitForNote(page, note);
  }, { beforeLoad: (page) => page.send('Page.addScriptToEvaluateOnNewDocument', { source: broken }) }));
}

// What the page fetched, by name, in order (the service worker's own fetches aside).
const logFetches = `(() => {
  window.fetched = [];
  const pageFetch = window.fetch;
  window.fetch = (name, ...rest) => { window.fetched.push(String(name)); return pageFetch(name, ...rest); };
})()`;

// A replay in the page's own language takes the files the page has fetched for its own game.
test('a replay in the page\'s language fetches none of its files again', { timeout: 60000 }, () => onPage(linkFor(sample), async (page) => {
  await waitForNote(page, /^Повтор окончен/, 30000);
  const fetched = await evaluate(page, 'window.fetched');
  assert.ok(fetched.some((name) => name.endsWith('.hlp.gz')), `no help fetched: ${fetched}`);
  assert.deepEqual(fetched.filter((name, i) => fetched.indexOf(name) !== i), [], 'fetched twice');
}, { beforeLoad: (page) => page.send('Page.addScriptToEvaluateOnNewDocument', { source: logFetches }) }));

// A replay's end is the replay's own, and its clock goes on: a replay cut after its first round
// ends at the bet line, whose prompt blinks on.
const firstRound = (text) => text.slice(0, text.indexOf('\n', text.indexOf('check', text.indexOf('round 1\n'))) + 1);
test('the last screen of a replay blinks on after its end', { timeout: 60000 }, () => onPage(linkFor(firstRound(sample)), async (page) => {
  await waitForNote(page, /^Повтор окончен\./, 30000);
  const ended = await frame(page);
  await waitFor(page, 'the last screen to blink', (pixels) => pixels.some((value, i) => value !== ended[i]), 2000);
}));

// The share of the speaker's last ms of samples that are not 0, as recordSpeaker has them.
const soundingShare = (ms) => `(() => {
  const { rate, blocks } = window.speakerRecording;
  const samples = blocks.slice(-Math.ceil(rate * ${ms} / 1000 / 128)).flat();
  return rate > 0 && samples.length > 0 ? samples.filter((sample) => sample !== 0).length / samples.length : 0;
})()`;
const sirenReplay = readFileSync(join(replayDirectory, 'three-of-a-glyph.replay'), 'utf8');  // seed 8: three ☺ at once

// A game stopped while its siren sounds (the replay of three ☺ left; a game of seed 8, whose first
// spin stops on three ☺, replaced by a replay from a file) sends no tone 0 of its own: the page
// silences the speaker at once, not at the sound's idle stop seconds later.
for (const { what, settings, sound, stop } of [
  {
    what: 'leaving a replay',
    settings: linkFor(sirenReplay).replace('speed=max', 'filter=off'),
    sound: async (page) => {
      await waitFor(page, 'the replay to start', purse);
      await pressKey(page, ' ');  // a key lets the page sound: Space pauses, and again goes on
      await pressKey(page, ' ');
    },
    stop: (page) => pressKey(page, 'Enter'),
  },
  {
    what: 'starting a replay from a file',
    settings: 'seed=8&filter=off',
    sound: async (page) => {
      await enterName(page, '');
      await typeText(page, '100');
      await waitForText(page, 43, 7, '100');
      await pressKey(page, 'Enter');
    },
    stop: (page) => uploadReplay(page, join(replayDirectory, 'a-pair.replay')),
  },
]) {
  timedTest(`${what} while a tone sounds silences the speaker at once`, { timeout: 60000 }, () => onPage(settings, async (page) => {
    await sound(page);
    await waitUntil(page, 'the siren', `${soundingShare(50)} > 0.8`, 20000);
    await stop(page);
    await waitUntil(page, '100 ms of silence', `${soundingShare(100)} === 0`, 600);
  }, { beforeLoad: (page) => page.send('Page.addScriptToEvaluateOnNewDocument', { source: recordSpeaker }) }));
}
