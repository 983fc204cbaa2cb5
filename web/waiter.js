// SPDX-License-Identifier: GPL-2.0-or-later
// The game's waits: a timer to the deadline, or at once when a key arrives and the game asked for
// that. Timers set from timers are held to at least 4 ms, so a shorter wait yields through a
// message instead, and the host, which loops until its deadline, asks again. A delay of the game
// (a wait not for a key) wakes a little early and takes its last milliseconds in such steps, so a
// timer firing late does not put the game's sound behind; waits for a key sleep to the end.
// startTimer(callback, ms) sets the timer and gives the function that cancels it (timers.js);
// firstFrameUp, when given, is called at the first wait for the player, once the first frame is up.
const earlyWakeMs = 2;
export function createWaiter(startTimer, firstFrameUp = () => {}) {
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
