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
// Every game is recorded; a #replay= link or an uploaded replay file plays one (replays.js).
import createKestrom from './kestrom.js';
import { createScreen } from './screen.js';
import { listenForKeys, isModifierOnly } from './keys.js';
import { createSound } from './sound.js';
import { createSaves, saveControls } from './saves.js';
import { startTimer } from './timers.js';
import { createWaiter } from './waiter.js';
import { createLayout } from './layout.js';
import { createReader } from './reader.js';
import { createTouchKeys, keyBarKeyAt, watchForTouch } from './touch_keys.js';
import { createTextEntry } from './text_entry.js';
import { askedLanguage, pageLanguage, useManifest, usePageTexts } from './page_texts.js';
import { keepForOffline } from './offline.js';
import { replayControls, replayLanguage, replayLog, replayRefusal, replaySpeed } from './replays.js';
import { replayInFragment } from './replay_link.js';
import { fetchContent } from './site_files.js';
import siteFiles from './game-files.json';

const settings = new URLSearchParams(location.search);
const seed = settings.get('seed');
const language = askedLanguage(location.search);
const sound = createSound({ enabled: settings.get('sound') !== '0', filtered: settings.get('filter') !== 'off' });
const canvas = document.getElementById('cabinet');
const shownLanguage = pageLanguage(language);
const texts = usePageTexts(shownLanguage);
const screen = createScreen(canvas);
const typingField = document.getElementById('typing');
const layout = createLayout({ canvas, room: document.getElementById('screen'), page: document.body, field: typingField });
const reader = createReader(document.getElementById('reader'));
const endLine = document.getElementById('end');
let typingWanted = false;  // a prompt of the game waits for a name or a file name
const gameDirectory = '/kestrom';  // the font, and the prefix the help and the catalogues are installed under

// The game's installed files (catalogues, help) by language, each stored gzipped: the shown
// language's, as [path under the prefix, bytes].
const filesOfLanguage = (shown) => siteFiles[shown] ?? { start: [], help: [] };
const gameFiles = filesOfLanguage(shownLanguage);
// Each fetched once for every game that installs it (a replay in the page's own language); a
// fetch that failed is tried again by the next game.
const installing = new Map();
const installedFile = (path) => {
  if (!installing.has(path)) {
    installing.set(path, fetchContent(path).then((bytes) => [path.replace(/\.gz$/, ''), bytes], (error) => {
      installing.delete(path);
      throw error;
    }));
  }
  return installing.get(path);
};
// A catalogue that cannot be had is a missing one: the game speaks its Russian, as it does then.
const installedFiles = (paths) => Promise.all(paths.map((path) => installedFile(path).catch(() => null)))
  .then((files) => files.filter(Boolean));
// Compiled from its bytes, which any server gives, whatever type it gives them.
const assets = Promise.all([
  fetchContent('kestrom.wasm.gz').then((bytes) => WebAssembly.compile(bytes)),
  fetchContent('cp866-8x16.psf.gz'),
  installedFiles(gameFiles.start),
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
  installedFiles(gameFiles.help).then((files) => {
    helpFiles.push(...files);
    if (game?.module) for (const file of files) writeGameFile(game.module, file);
  }).finally(() => {
    helpSettled = true;
    for (const press of heldForHelp.splice(0)) press();
  });
  sound.load();
  useManifest(shownLanguage).catch(() => {});  // the site's manifest, in English, stands
  keepForOffline({
    offerReload: (reload) => showNote(texts.newVersion, reload),
    notKept: ({ quota, path }) => showNote(quota ? texts.notKeptQuota : `${texts.notKeptFile} ${path}`),
  });
}

let game = null;  // { module, waiter, ended, refused, replay: { text, speed } or null }
const earlyKeys = [];  // pressed while no game was ready to take them

const saves = createSaves(() => refreshSaves());
const refreshSaves = saveControls({
  select: document.getElementById('saves'),
  download: document.getElementById('download'),
  upload: document.getElementById('upload'),
  picker: document.getElementById('upload-file'),
  note: (text) => showNote(text),
  saves,
  says: texts.uploadNotes,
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
  layout.fit();  // the note takes room under the cabinet
}

// The large line under the cabinet: the purse, the stake typed and the result, as the game shows them.
const statusParts = ['purse', 'stake', 'result'].map((part) => document.getElementById(`status-${part}`));
function showStatus(...texts) {
  texts.forEach((text, i) => { statusParts[i].textContent = text; });
}

// The game refused a setting of the address (the host says what it must be): no game starts.
function refuseSetting(name, rule) {
  game.refused = true;
  replays.show(false);  // a refused replay's speed: nothing plays
  const value = settings.get(name);
  const shown = value.length > 40 ? `${value.slice(0, 40)}…` : value;
  showNote(texts.refused(name, shown, texts.rules[name] ?? rule));
}

function ended(code, text) {
  game.ended = true;
  const why = text.trim() ? `${text.trim()} — ` : '';
  showNote(`${why}${game.replay ? texts.replayOver : texts.over}`);
  if (!game.replay) return;
  replays.show(false);
  game.log.roundEnded(null);
}

// A replay that cannot be played: what is wrong, and a key starts a game of the player's own.
function refuseReplay(problem) {
  game ??= { module: null, waiter: { retire() {} }, replay: null };
  game.ended = true;
  replays.show(false);
  showNote(`${problem} ${texts.replayPlayInstead}`);
}

// A replay plays in its own language, help included from its first key: its files come first.
async function replayFiles(replay) {
  if (!replay) return [];
  const { start, help } = filesOfLanguage(pageLanguage(replayLanguage(replay.text) ?? 'ru'));
  return installedFiles([...start, ...help]);
}

async function startGame(replay = null) {
  // The game is the current one from the start, so that a key while its files load is kept for it
  // (rather than starting yet another game beside it).
  const waiter = createWaiter(startTimer, firstFrameUp);
  const log = replayLog(sound);
  const current = { module: null, waiter, ended: false, refused: false, replay, log };
  game = current;
  // The module is made while the files are on their way, and runs once they are in (unless this
  // game has been replaced meanwhile: then it never runs).
  const loaded = Promise.all([assets, replayFiles(replay)]).then(([[wasm, font, files], forReplay]) => {
    if (game !== current) return new Promise(() => {});
    replays.show(replay !== null);
    if (replay) showNote(texts.replayKeys);
    return { wasm, font, files: [...files, ...forReplay] };
  });
  let content = null;
  const made = createKestrom({
    page: {
      present: screen.present,
      sleep: waiter.sleep,
      tone: replay ? log.tone : sound.tone,
      end: ended,
      replaySpeed: replay?.speed,
      replayRefused: (error) => refuseReplay(replayRefusal(replay.text, error, texts)),
      roundEnded: log.roundEnded,
      storeFile: saves.storeFile,
      refuseSetting,
      speak: reader.speak,
      typing: typingChanged,
      status: showStatus,
    },
    instantiateWasm(imports, receive) {
      loaded.then((arrived) => {
        content = arrived;
        WebAssembly.instantiate(arrived.wasm, imports).then((instance) => receive(instance, arrived.wasm), cannotStart);
      }, () => {});  // a load that fails is told where the game is started
      return {};
    },
    preRun: [(module) => {
      module.FS.mkdirTree(gameDirectory);
      module.FS.writeFile(`${gameDirectory}/cp866-8x16.psf`, new Uint8Array(content.font));
      for (const file of [...content.files, ...helpFiles]) writeGameFile(module, file);
      if (seed !== null) module.ENV.KESTROM_SEED = seed;  // the game checks it
      const gameLanguage = replay ? replayLanguage(replay.text) : language;
      if (gameLanguage !== null) module.ENV.LANG = `${gameLanguage}.UTF-8`;  // the C library's gettext reads the locale, not LANGUAGE
      if (replay) module.FS.writeFile('/tmp/kestrom-given.replay', replay.text);  // the game checks it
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
  await loaded;
  current.module = await made;
  for (const key of earlyKeys.splice(0)) offerKey(key);
}

// The game on the page stops where it stands, its speaker silent at once.
function retireGame() {
  game.waiter.retire();
  sound.silence();
}

// A game that fails to start says why, in the page's language.
const cannotStart = (error) => showNote(`${texts.noStart} ${error.message}`);

function playAgain(replay = null) {
  retireGame();
  endLine.hidden = true;
  layout.fit();
  reader.clear();
  showStatus('', '', '');
  typingChanged(false);
  if (!replay && location.hash) history.replaceState(null, '', `${location.pathname}${location.search}`);
  startGame(replay).catch(cannotStart);
}

// A key while a replay plays is the viewer's: Space pauses and goes on, any other leaves it.
function replayKey(event) {
  event.preventDefault();
  if (isModifierOnly(event) || event.repeat) return;
  if (event.key === ' ') { replays.toggle(); return; }
  retireGame();
  game.ended = true;
  replays.show(false);
  showNote(texts.replayLeft);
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
  if (game?.ended) {
    if (isModifierOnly(event) || event.repeat) return;
    event.preventDefault();
    playAgain();
    return;
  }
  if (!game?.module) {  // kept for the game, as the PC's keyboard buffer keeps keys typed while a program loads
    if (!isModifierOnly(event)) earlyKeys.push(event);
    return;
  }
  if (game.replay) { replayKey(event); return; }
  offerKey(event);
}

// A key for the game: held while the help it may ask for is on its way, else given.
function offerKey(event) {
  if (waitsForHelp(event.key)) {
    event.preventDefault();
    heldForHelp.push(() => giveKey(event));
  } else if (giveKey(event)) {
    event.preventDefault();
  }
}

// Writes the value where the game's host reads a key's value and calls the host's entry with
// it; true when the game took it (its wait for a key then wakes), false before the game has
// started, after it has ended, or for a value that gives the PC no key.
function giveToGame(value, enter) {
  if (!game?.module || game.ended) return false;
  const { module } = game;
  module.stringToUTF8(String(value), module._webKeyValue(), module._webKeyValueSize());
  if (!enter(module)) return false;
  game.waiter.keyArrived();
  return true;
}

// Presses a key of the PC for the page's own controls (an on-screen key), through the same key
// mapping as the keyboard: name is a PC key's name ('F1', 'Enter', 'Esc', 'Backspace', 'A', '0',
// 'Up' ...) or a single character to type.
export const pressKey = (name, { shift = false, ctrl = false, alt = false } = {}) =>
  giveToGame(name, (module) => module._webPressKey(shift, ctrl, alt));

// Types one character of the text field, as that character (never the key of that name).
const typeCharacter = (character) => giveToGame(character, (module) => module._webTypeCharacter());

// A key of the page or a character of the text field: it, or the next game once one ended.
const fromPage = (give) => (value) => {
  sound.unlock();
  if (game?.ended) playAgain();
  else if (waitsForHelp(value)) heldForHelp.push(() => give(value));
  else give(value);
};
const pressFromPage = fromPage(pressKey);

const textEntry = createTextEntry(typingField, {
  typeCharacter: fromPage(typeCharacter),
  pressKey: pressFromPage,
  sendKeyEvent: keyDown,
});
// An on-screen key acts after the word being composed on the phone's keyboard has been typed.
const pressOnScreenKey = (name) => {
  textEntry.commitComposition();
  pressFromPage(name);
};

// While the game asks for a name, the desktop's keys go through the text field (for its input
// methods and paste), unless a control of the page has the focus; a touch screen opens its
// keyboard only when asked (a tap on the cabinet or the keyboard key).
function typingChanged(asked) {
  const wanted = asked && !game?.replay;  // a replay types its own keys: the viewer's are Space and leave
  typingWanted = wanted;
  const free = document.activeElement === document.body || document.activeElement === canvas;
  if (wanted && !document.body.classList.contains('touch') && free) textEntry.open();
  if (!wanted) textEntry.close();
}

createTouchKeys(document.getElementById('touch-keys'), { texts, press: pressOnScreenKey, openKeyboard: () => textEntry.open() });
watchForTouch((touch) => layout.useTouchLayout(touch));

listenForKeys(keyDown);
// Once a control below the screen has done its work, the keys go back to the game.
for (const control of document.querySelectorAll('footer button, footer select')) {
  control.addEventListener(control.tagName === 'SELECT' ? 'change' : 'click', () => control.blur());
}
// A tap or click on the cabinet: the next game once one has ended, the key of the key bar under
// a mouse (with the on-screen keys shown those are the keys), or the device's keyboard while a
// prompt waits for a name.
canvas.addEventListener('click', (event) => {
  sound.unlock();
  if (game?.ended) { playAgain(); return; }
  const key = layout.isTouch() ? null : keyBarKeyAt(canvas, event.clientX, event.clientY);
  if (key) pressFromPage(key);
  else if (typingWanted) textEntry.open();
});
// The device's keyboard opening (or the view moving) while a name is typed: the rows typed into
// come back into view above it.
window.visualViewport?.addEventListener('resize', () => {
  if (document.activeElement === typingField) typingField.scrollIntoView({ block: 'nearest' });
});
// The game area has the keys from the start, so that a screen reader in browse mode passes them on.
canvas.focus({ preventScroll: true });
const replays = replayControls({
  elements: {
    notice: document.getElementById('replay-notice'),
    playPause: document.getElementById('replay-play-pause'),
    save: document.getElementById('replay-save'),
    share: document.getElementById('replay-share'),
    picture: document.getElementById('replay-picture'),
    upload: document.getElementById('replay-upload'),
    picker: document.getElementById('replay-file'),
  },
  texts,
  canvas,
  current: () => game,
  watch: (text) => playAgain({ text, speed: replaySpeed(settings.get('speed')) }),
  note: showNote,
  unlockSound: () => sound.unlock(),
});
replayInFragment(location.hash)
  .then((found) => (found?.problem ? refuseReplay(texts[found.problem]) : startGame(found && { text: found.text, speed: replaySpeed(settings.get('speed')) })))
  .catch(cannotStart);
