// SPDX-License-Identifier: GPL-2.0-or-later
// The page: fetches the game, its font and its catalogue at once, and its help, its speaker and
// its copy for offline once the first frame is up; runs a game in a fresh instance of the
// module, routes the keys to it, and when a game ends shows why and offers the next one.
// The address sets what the desktop game takes from its environment: ?seed=N fixes the random
// seed (KESTROM_SEED, taken by the game's own rule: a seed it refuses starts no game), ?lang=en
// chooses the language (the locale, LANG, in any case, en-US as en_US; else it is the browser's
// language), ?sound=0 keeps the speaker silent, ?filter=off plays the speaker without its low-pass
// filter (KESTROM_SPEAKER_FILTER=off). On a touch screen the page shows the game's keys as
// buttons and opens the device's keyboard for a name; a screen reader hears what the game shows.
import createKestrom from './kestrom.js';
import { createScreen } from './screen.js';
import { listenForKeys, isModifierOnly } from './keys.js';
import { createSound } from './sound.js';
import { createSaves, saveControls } from './saves.js';
import { startTimer } from './timers.js';
import { createLayout } from './layout.js';
import { createReader } from './reader.js';
import { createTouchKeys, keyBarKeyAt, watchForTouch } from './touch_keys.js';
import { createTextEntry } from './text_entry.js';
import { pageLanguage, usePageTexts } from './page_texts.js';
import { keepForOffline } from './offline.js';
import { fetchContent } from './site_files.js';

const settings = new URLSearchParams(location.search);
const seed = settings.get('seed');
const languageTag = /^([a-z]{2,3})(?:[-_]([a-z]{2}))?$/i.exec(settings.get('lang') ?? '');
const language = languageTag && `${languageTag[1].toLowerCase()}${languageTag[2] ? `_${languageTag[2].toUpperCase()}` : ''}`;
const sound = createSound({ enabled: settings.get('sound') !== '0', filtered: settings.get('filter') !== 'off' });
const canvas = document.getElementById('cabinet');
const shownLanguage = pageLanguage(language);
const texts = usePageTexts(shownLanguage);
const screen = createScreen(canvas);
const layout = createLayout({ canvas, room: document.getElementById('screen'), page: document.body });
const reader = createReader(document.getElementById('reader'));
const endLine = document.getElementById('end');
let typingWanted = false;  // a prompt of the game waits for a name or a file name
const gameDirectory = '/kestrom';  // the font, and the prefix the help and the catalogues are installed under

// The game's installed files (catalogues, help) by language, each stored gzipped: the shown
// language's, as [path under the prefix, bytes].
const gameFiles = fetch('game-files.json')
  .then((response) => response.json())
  .then((byLanguage) => byLanguage[shownLanguage] ?? { start: [], help: [] });
const installedFile = async (path) => [path.replace(/\.gz$/, ''), await fetchContent(path)];
// A catalogue that cannot be had is a missing one: the game speaks its Russian, as it does then.
const installedFiles = (paths) => Promise.all(paths.map((path) => installedFile(path).catch(() => null)))
  .then((files) => files.filter(Boolean));
// Compiled from its bytes, which any server gives, whatever type it gives them.
const assets = Promise.all([
  fetchContent('kestrom.wasm.gz').then((bytes) => WebAssembly.compile(bytes)),
  fetchContent('cp866-8x16.psf.gz'),
  gameFiles.then(({ start }) => installedFiles(start)),
]);
const helpFiles = [];  // loaded once the first frame is up, for this game and the next ones
// F1 pressed before the help has come waits for it (a moment after the first frame, where it is
// asked for), and the keys after it with it, so that help never reports a file still on its way.
let helpSettled = false;
const heldForHelp = [];  // the presses held, each to be made again
const waitsForHelp = (key) => heldForHelp.length > 0 || (key === 'F1' && !helpSettled);

function writeGameFile(module, [path, bytes]) {
  module.FS.mkdirTree(`${gameDirectory}/${path.slice(0, path.lastIndexOf('/'))}`);
  module.FS.writeFile(`${gameDirectory}/${path}`, new Uint8Array(bytes));
}

// Once the first frame is up, what the game needs later comes from the same build: the help (a
// help file that cannot be had leaves help alone without it: F1 says so), the speaker's files,
// and the copy for offline, which the worker fills.
let firstFrameShown = false;
function firstFrameUp() {
  if (firstFrameShown) return;
  firstFrameShown = true;
  gameFiles.then(({ help }) => installedFiles(help)).then((files) => {
    helpFiles.push(...files);
    if (game?.module) for (const file of files) writeGameFile(game.module, file);
  }).finally(() => {
    helpSettled = true;
    for (const press of heldForHelp.splice(0)) press();
  });
  sound.load();
  keepForOffline({
    offerReload: (reload) => showNote(texts.newVersion, reload),
    notKept: ({ quota, path }) => showNote(quota ? texts.notKeptQuota : `${texts.notKeptFile} ${path}`),
  });
}

let game = null;  // { module, waiter, ended, refused }
const earlyKeys = [];  // pressed while no game was ready to take them

const saves = createSaves(() => refreshSaves());
const refreshSaves = saveControls({
  select: document.getElementById('saves'),
  download: document.getElementById('download'),
  upload: document.getElementById('upload'),
  picker: document.getElementById('upload-file'),
  note: (text) => showNote(text),
  saves,
});

// A line under the screen; with an action, the line is a button that does it.
function showNote(text, action) {
  if (action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = text;
    button.addEventListener('click', action);
    endLine.replaceChildren(button);
  } else {
    endLine.textContent = text;
  }
  endLine.hidden = false;
}

// The game's waits: a timer to the deadline, or at once when a key arrives and the game asked for
// that. Timers set from timers are held to at least 4 ms, so a shorter wait yields through a
// message instead, and the host, which loops until its deadline, asks again. A delay of the game
// (a wait not for a key) wakes a little early and takes its last milliseconds in such steps, so a
// timer firing late does not put the game's sound behind; waits for a key sleep to the end.
const earlyWakeMs = 2;
function createWaiter() {
  const channel = new MessageChannel();
  let onMessage = null;
  let onKey = null;
  let readyMarked = false;
  let cancelTimer = () => {};
  let retired = false;
  channel.port1.onmessage = () => onMessage?.();
  return {
    // A wait of -1 ms, or any wait once the game is retired, never ends.
    sleep(ms, wakeOnKey) {
      if (wakeOnKey && !readyMarked) {
        readyMarked = true;
        performance.mark('kestrom-ready');  // the first wait for the player: the first complete frame
        firstFrameUp();
      }
      if (retired || ms < 0) return new Promise(() => {});
      return new Promise((resolve) => {
        const done = () => {
          cancelTimer();
          onMessage = onKey = null;
          resolve();
        };
        onKey = wakeOnKey ? done : null;
        const timed = wakeOnKey ? ms : ms - earlyWakeMs;
        if (timed >= 5) {
          cancelTimer = startTimer(done, timed);
        } else {
          onMessage = done;
          channel.port2.postMessage(0);
        }
      });
    },
    keyArrived() { onKey?.(); },
    // The game is over and another one replaces it: its waits stop where they are.
    retire() {
      retired = true;
      cancelTimer();
      onMessage = onKey = null;
      channel.port1.close();
    },
  };
}

// The game refused a setting of the address (the host says what it must be): no game starts.
function refuseSetting(name, rule) {
  game.refused = true;
  const value = settings.get(name);
  const shown = value.length > 40 ? `${value.slice(0, 40)}…` : value;
  showNote(`The address's ${name}=${shown} is refused: the ${name} must be ${rule}. Change the address to play.`);
}

function ended(code, text) {
  game.ended = true;
  const why = text.trim() ? `${text.trim()} — ` : '';
  showNote(`${why}${texts.over}`);
}

async function startGame() {
  const [wasm, font, files] = await assets;
  const waiter = createWaiter();
  const current = { module: null, waiter, ended: false, refused: false };
  game = current;
  current.module = await createKestrom({
    page: {
      present: screen.present,
      sleep: waiter.sleep,
      tone: sound.tone,
      end: ended,
      storeFile: saves.storeFile,
      refuseSetting,
      speak: reader.speak,
      typing: typingChanged,
    },
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
      return {};
    },
    preRun: [(module) => {
      module.FS.mkdirTree(gameDirectory);
      module.FS.writeFile(`${gameDirectory}/cp866-8x16.psf`, new Uint8Array(font));
      for (const file of [...files, ...helpFiles]) writeGameFile(module, file);
      if (seed !== null) module.ENV.KESTROM_SEED = seed;  // the game checks it
      if (language !== null) module.ENV.LANG = `${language}.UTF-8`;  // the C library's gettext reads the locale, not LANGUAGE
      saves.mount(module);
    }],
    // A fault of the game itself (the browser reports it too): the page offers a new game.
    onAbort: () => {
      current.ended = true;
      showNote(texts.fault);
    },
    print: () => {},
    printErr: () => {},
  });
  for (const key of earlyKeys.splice(0)) giveKey(key);
}

function playAgain() {
  game.waiter.retire();
  endLine.hidden = true;
  reader.clear();
  typingChanged(false);
  startGame();
}

// Hands a key to the game; true when it is the game's.
function giveKey({ key, code, ctrlKey, altKey, metaKey, shiftKey }) {
  const { module } = game;
  const size = module._webKeyValueSize();
  module.stringToUTF8(key, module._webKeyValue(), size);
  module.stringToUTF8(code, module._webKeyCode(), size);
  if (!module._webKeyDown(ctrlKey, altKey, metaKey, shiftKey)) return false;
  game.waiter.keyArrived();
  return true;
}

function keyDown(event) {
  sound.unlock();
  if (game?.refused) return;
  if (!game?.module) {  // kept for the game, as the PC's keyboard buffer keeps keys typed while a program loads
    if (!isModifierOnly(event)) earlyKeys.push(event);
    return;
  }
  if (game.ended) {
    if (isModifierOnly(event) || event.repeat) return;
    event.preventDefault();
    playAgain();
    return;
  }
  if (waitsForHelp(event.key)) {
    event.preventDefault();
    heldForHelp.push(() => giveKey(event));
    return;
  }
  if (giveKey(event)) event.preventDefault();
}

// Presses a key of the PC for the page's own controls (an on-screen key), through the same key
// mapping as the keyboard: name is a PC key's name ('F1', 'Enter', 'Esc', 'Backspace', 'A', '0',
// 'Up' ...) or a single character to type. True when the game took it; false before the game
// has started, after it has ended, or for a name the PC has no key for.
export function pressKey(name, { shift = false, ctrl = false, alt = false } = {}) {
  if (!game?.module || game.ended) return false;
  const { module } = game;
  module.stringToUTF8(String(name), module._webKeyValue(), module._webKeyValueSize());
  if (!module._webPressKey(shift, ctrl, alt)) return false;
  game.waiter.keyArrived();
  return true;
}

// An on-screen key or a character of the text field: the key, or the next game once one ended.
function pressFromPage(name) {
  sound.unlock();
  if (game?.ended) playAgain();
  else if (waitsForHelp(name)) heldForHelp.push(() => pressKey(name));
  else pressKey(name);
}

const textEntry = createTextEntry(document.getElementById('typing'), {
  typeCharacter: pressFromPage,
  pressKey: pressFromPage,
  sendKeyEvent: keyDown,
});

// While the game asks for a name, the desktop's keys go through the text field (for its input
// methods and paste), unless a control of the page has the focus; a touch screen opens its
// keyboard only when asked (a tap on the cabinet or the keyboard key).
function typingChanged(wanted) {
  typingWanted = wanted;
  const free = document.activeElement === document.body || document.activeElement === canvas;
  if (wanted && !document.body.classList.contains('touch') && free) textEntry.open();
  if (!wanted) textEntry.close();
}

createTouchKeys(document.getElementById('touch-keys'), { texts, press: pressFromPage, openKeyboard: () => textEntry.open() });
watchForTouch((touch) => layout.useTouchLayout(touch));

listenForKeys(keyDown);
// Once a control below the screen has done its work, the keys go back to the game.
for (const control of document.querySelectorAll('footer button, footer select')) {
  control.addEventListener(control.tagName === 'SELECT' ? 'change' : 'click', () => control.blur());
}
// A tap or click on the cabinet: the next game once one has ended, the key of the key bar under
// it, or the device's keyboard while a prompt waits for a name.
canvas.addEventListener('click', (event) => {
  sound.unlock();
  if (game?.ended) { playAgain(); return; }
  const key = keyBarKeyAt(canvas, event.clientX, event.clientY);
  if (key) pressFromPage(key);
  else if (typingWanted) textEntry.open();
});
startGame().catch((error) => showNote(`${texts.noStart} ${error.message}`));
