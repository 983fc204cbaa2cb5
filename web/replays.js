// SPDX-License-Identifier: GPL-2.0-or-later
// The page's replays. The game's module records every game in memory; below the screen the page
// offers it as a file ("Save replay") and as a link that holds it whole ("Share", replay_link.js),
// and the screen as the 720 x 400 PNG the game draws ("Picture"). A #replay= link or a replay
// file the player uploads starts a game that plays it at its own pace (?speed=N or max: faster,
// silent), with a notice and play/pause; such a game takes no key as the player's, and the
// game's module reads and writes no saved game.
import { offerDownload } from './download.js';
import { largestReplay, replayLink } from './replay_link.js';

const formatLine = /^kestrom-replay (\d+)\n/;
const formatVersionsRead = ['1', '2'];  // as the game's reader (platform/replay_file.h)

// What is wrong with a replay the game refused, in the page's language: the reader's own line
// says where, in English.
export function replayRefusal(text, error, texts) {
  const format = formatLine.exec(text);
  if (!format) return texts.notAReplay;
  if (!formatVersionsRead.includes(format[1])) return texts.replayOtherVersion(format[1]);
  return texts.replayDamaged(error);
}

// The language the replay's game was played in ("en", "ru" ...), or null.
export const replayLanguage = (text) => /^language ([a-z]{2,3}(?:_[A-Z]{2})?)$/m.exec(text)?.[1] ?? null;

// The viewer's speed as the address asks it (?speed=N or max), 1 (as recorded) when it asks none:
// the game takes it by the command line's rule, and refuses any other as it refuses a bad seed.
export const replaySpeed = (asked) => asked ?? '1';

const stamp = () => new Date().toISOString().slice(0, 19).replace(/[-:]/g, '').replace('T', '-');

// The controls below the screen. current() gives the game on the page ({ module, replay,
// ended }); watch(text) starts a game that plays the text; note(line) tells the player;
// unlockSound() lets the page sound once the viewer has touched a control (a browser's rule).
export function replayControls({ elements, texts, canvas, current, watch, note, unlockSound }) {
  const { notice, playPause, save, share, picture, upload, picker } = elements;

  // The game's text as a replay: the replay it plays, else what it recorded so far.
  function gameText() {
    const game = current();
    if (game?.replay) return game.replay.text;
    if (!game?.module) return '';
    return game.module.UTF8ToString(game.module._webRecordedReplay());
  }

  save.addEventListener('click', () => {
    const text = gameText();
    if (!text) { note(texts.replayNothingYet); return; }
    offerDownload(new Blob([text], { type: 'text/plain' }), `kestrom-${stamp()}.replay`);
  });

  share.addEventListener('click', async () => {
    const text = gameText();
    if (!text) { note(texts.replayNothingYet); return; }
    let url;
    try {
      url = await replayLink(text);
    } catch {
      note(texts.replayLinkNotMade);
      return;
    }
    if (navigator.share) {
      navigator.share({ title: 'kestrom', url }).catch(() => {});  // the player may close the sheet
      return;
    }
    try {
      await navigator.clipboard.writeText(url);
      note(texts.replayLinkCopied(url.length));
    } catch {
      note(texts.replayLinkNotCopied);
    }
  });

  // The canvas holds the raster itself (720 x 400, scaled by the page's layout alone).
  picture.addEventListener('click', () => {
    canvas.toBlob((blob) => offerDownload(blob, `kestrom-${stamp()}.png`), 'image/png');
  });

  upload.addEventListener('click', () => picker.click());
  picker.addEventListener('change', async () => {
    const file = picker.files[0];
    picker.value = '';
    if (!file) return;
    if (file.size > largestReplay) { note(texts.replayTooLarge(file.name)); return; }
    let text;
    try {
      text = await file.text();
    } catch {
      note(texts.replayFileUnreadable(file.name));  // gone or changed since it was chosen
      return;
    }
    watch(text);
  });

  playPause.addEventListener('click', () => {
    unlockSound();
    toggle();
  });

  function toggle() {
    const game = current();
    if (!game?.replay || game.ended || !game.module) return;
    const paused = game.module._webReplayPlayPause() !== 0;
    game.waiter.keyArrived();
    showState(paused);
  }

  function showState(paused) {
    playPause.textContent = paused ? texts.replayPlay : texts.replayPause;  // what a press does
  }

  return {
    // The controls as the game on the page wants them: a replay shows its notice and play/pause.
    show(watching) {
      notice.hidden = playPause.hidden = !watching;
      showState(false);
    },
    toggle,
  };
}

// A replay's log of what the page was asked to show and sound: the tones (sounded only when the
// game says they are heard: at the replay's own pace), and an event at each round's end and at
// the end, once the screen shows it, so that a test or a tool can take the screen there
// ('kestrom-replay', detail: { round, tones }; round null at the end).
export function replayLog(sound) {
  const tones = [];
  return {
    tone(time, hz, now, heard) {
      tones.push([time, hz]);
      if (heard) sound.tone(time, hz, now);
    },
    roundEnded(round) {
      window.dispatchEvent(new CustomEvent('kestrom-replay', { detail: { round, tones: tones.slice() } }));
    },
  };
}
