// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker through Web Audio: an AudioWorklet renders the speaker's synthesis (its own small
// wasm module) on the audio thread, and the game's tone changes reach it as messages stamped with
// the game's clock. The browser lets a page sound only after a gesture, so the first key press
// starts it; a context that has been silent for a while is suspended, so an idle page costs nothing.
// Its files (the worklet's module and the synthesis's wasm) are loaded with the rest of the game,
// so that the sound started later comes from the build the page started with.
import { fetchBytes, moduleAddress } from './site_files.js';

const latencyMs = 30;       // from a tone's time on the game's clock to where the worklet places it
const suspendAfterMs = 2000;

// filtered: the small speaker's low-pass and DC blocker (off to measure the bare square wave).
export function createSound({ enabled, filtered }) {
  let context = null;
  let node = null;
  let idleTimer = 0;
  let files = null;  // the promise of [the worklet's source, the synthesis's wasm]
  let last = null;   // the last change sent: { time, offset }

  function load() {
    files ??= Promise.all([
      fetchBytes('speaker-worklet.js').then((bytes) => new TextDecoder().decode(bytes)),
      fetchBytes('speaker.wasm'),
    ]);
    return files;
  }

  async function start() {
    context = new AudioContext({ latencyHint: 'interactive' });
    const [worklet, bytes] = await load();
    const address = moduleAddress(worklet);
    await context.audioWorklet.addModule(address);
    URL.revokeObjectURL(address);
    node = new AudioWorkletNode(context, 'kestrom-speaker', {
      numberOfInputs: 0, outputChannelCount: [1], processorOptions: { wasm: bytes, latencyMs, filtered },
    });
    node.onprocessorerror = () => { node = null; };  // the game plays on, silent
    node.connect(context.destination);
    suspendLater();
  }

  function suspendLater() {
    clearTimeout(idleTimer);
    idleTimer = setTimeout(() => context.suspend(), suspendAfterMs);
  }

  return {
    // Loads the speaker's files (once) without starting the sound.
    load() {
      if (enabled) load().catch(() => {});  // none: the sound fails to start, and the game plays on, silent
    },
    // Called at every key press; the first one starts the sound.
    unlock() {
      if (!enabled || context) return;
      start().catch(() => { node = null; });  // no sound device: the game plays on, silent
    },
    // The speaker plays hz (0: silence) from time on; now is the game's clock at the call.
    tone(time, hz, now) {
      if (!node) return;
      if (context.state !== 'running') context.resume();
      last = { time, offset: now - context.currentTime * 1000 };
      node.port.postMessage({ time, hz, offset: last.offset });
      suspendLater();
    },
    // Silences the speaker now, whatever the game that sounded it had sent: that game is stopped
    // where it stood (left, or replaced by another), and will send no tone 0 of its own.
    silence() {
      if (!node || !last) return;
      const now = context.currentTime * 1000 + last.offset;  // on the stopped game's clock
      node.port.postMessage({ time: Math.max(last.time, Math.ceil(now)), hz: 0, offset: last.offset });
      last = null;
    },
  };
}
