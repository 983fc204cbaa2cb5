// The page: fetches the game, its font and its help at once, runs a game in a fresh instance of
// the module, routes the keys to it, and when a game ends shows why and offers the next one.
// The address sets what the desktop game takes from its environment: ?seed=N fixes the random
// seed (KESTROM_SEED), ?sound=0 keeps the speaker silent, ?filter=off plays the speaker without
// its low-pass filter (KESTROM_SPEAKER_FILTER=off).
import createKestrom from './kestrom.js';
import { createScreen } from './screen.js';
import { listenForKeys, isModifierOnly } from './keys.js';
import { createSound } from './sound.js';
import { mountSaves, saveControls } from './saves.js';

const settings = new URLSearchParams(location.search);
const seed = /^\d{1,19}$/.test(settings.get('seed') ?? '') ? settings.get('seed') : null;
const sound = createSound({ enabled: settings.get('sound') !== '0', filtered: settings.get('filter') !== 'off' });
const screen = createScreen(document.getElementById('cabinet'), document.getElementById('screen'));
const endLine = document.getElementById('end');
const gameDirectory = '/kestrom';  // the font and the help, where the host and PATH find them

const fetchBytes = (name) => fetch(name).then((response) => {
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  return response.arrayBuffer();
});
const assets = Promise.all([
  WebAssembly.compileStreaming(fetch('kestrom.wasm')),
  fetchBytes('cp866-8x16.psf'),
  fetchBytes('kestrom.hlp'),
]);

let game = null;  // { module, waiter, files, ended }

const refreshSaves = saveControls({
  select: document.getElementById('saves'),
  download: document.getElementById('download'),
  upload: document.getElementById('upload'),
  picker: document.getElementById('upload-file'),
  note: (text) => showNote(text),
  currentFiles: () => game?.files,
});

function showNote(text) {
  endLine.textContent = text;
  endLine.hidden = false;
}

// The game's waits: a timer to the deadline, or at once when a key arrives and the game asked for
// that. Timers set from timers are held to at least 4 ms, so a shorter wait yields through a
// message instead and the host, which loops until its deadline, asks again.
function createWaiter() {
  const channel = new MessageChannel();
  let onMessage = null;
  let onKey = null;
  let readyMarked = false;
  channel.port1.onmessage = () => onMessage?.();
  return {
    sleep(ms, wakeOnKey) {
      if (wakeOnKey && !readyMarked) {
        readyMarked = true;
        performance.mark('kestrom-ready');  // the first wait for the player: the first complete frame
      }
      return new Promise((resolve) => {
        let timer = 0;
        const done = () => {
          clearTimeout(timer);
          onMessage = onKey = null;
          resolve();
        };
        onKey = wakeOnKey ? done : null;
        if (ms >= 5) {
          timer = setTimeout(done, ms);
        } else {
          onMessage = done;
          channel.port2.postMessage(0);
        }
      });
    },
    keyArrived() { onKey?.(); },
  };
}

function ended(code, text) {
  game.ended = true;
  const why = text.trim() ? `${text.trim()} — ` : '';
  showNote(`${why}The game is over. Press a key or click the screen to play again.`);
}

async function startGame() {
  const [wasm, font, help] = await assets;
  const waiter = createWaiter();
  const current = { module: null, waiter, files: null, ended: false };
  game = current;
  current.module = await createKestrom({
    page: {
      present: screen.present,
      sleep: waiter.sleep,
      tone: sound.tone,
      end: ended,
    },
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
      return {};
    },
    preRun: [(module) => {
      module.FS.mkdir(gameDirectory);
      module.FS.writeFile(`${gameDirectory}/cp866-8x16.psf`, new Uint8Array(font));
      module.FS.writeFile(`${gameDirectory}/kestrom.hlp`, new Uint8Array(help));
      module.ENV.PATH = gameDirectory;
      if (seed !== null) module.ENV.KESTROM_SEED = seed;
      current.files = mountSaves(module, refreshSaves);
    }],
    print: () => {},
    printErr: () => {},
  });
}

function playAgain() {
  endLine.hidden = true;
  startGame();
}

function keyDown(event) {
  sound.unlock();
  if (!game?.module) return;
  if (game.ended) {
    if (isModifierOnly(event) || event.repeat) return;
    event.preventDefault();
    playAgain();
    return;
  }
  const { module } = game;
  const size = module._webKeyValueSize();
  module.stringToUTF8(event.key, module._webKeyValue(), size);
  module.stringToUTF8(event.code, module._webKeyCode(), size);
  if (module._webKeyDown(event.ctrlKey, event.altKey, event.metaKey)) {
    event.preventDefault();
    game.waiter.keyArrived();
  }
}

listenForKeys(keyDown);
document.getElementById('cabinet').addEventListener('click', () => {
  sound.unlock();
  if (game?.ended) playAgain();
});
startGame().catch((error) => showNote(`The game could not start: ${error.message}`));
