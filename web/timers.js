// SPDX-License-Identifier: GPL-2.0-or-later
// Timers that keep their time while the tab is hidden. The browser holds back a hidden page's own
// timers to one a second, which would stretch each step of a spin; a worker's timers run on time,
// so a timer set while the page is hidden is set there, and one pending as the page hides moves
// there (and back as it shows again).
const workerSource = 'onmessage = ({ data: { id, ms } }) => { setTimeout(() => postMessage(id), ms); };';

const pending = new Set();  // { callback, due, timer, id }
const inWorker = new Map();  // id -> a pending timer the worker is keeping
let worker = null;
let nextId = 1;

function timerWorker() {
  if (!worker) {
    worker = new Worker(URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' })));
    worker.onmessage = ({ data: id }) => { if (inWorker.has(id)) fire(inWorker.get(id)); };
  }
  return worker;
}

function arm(entry) {
  const ms = Math.max(0, entry.due - performance.now());
  if (document.hidden) {
    entry.id = nextId++;
    inWorker.set(entry.id, entry);
    timerWorker().postMessage({ id: entry.id, ms });
  } else {
    entry.timer = setTimeout(() => fire(entry), ms);
  }
}

function disarm(entry) {
  clearTimeout(entry.timer);
  inWorker.delete(entry.id);
}

function fire(entry) {
  if (!pending.delete(entry)) return;
  disarm(entry);
  entry.callback();
}

document.addEventListener('visibilitychange', () => {
  for (const entry of pending) {
    disarm(entry);
    arm(entry);
  }
});

// Calls callback after ms; gives the function that cancels it.
export function startTimer(callback, ms) {
  const entry = { callback, due: performance.now() + ms, timer: 0, id: 0 };
  pending.add(entry);
  arm(entry);
  return () => {
    pending.delete(entry);
    disarm(entry);
  };
}
