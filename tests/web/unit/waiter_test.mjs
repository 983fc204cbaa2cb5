// SPDX-License-Identifier: GPL-2.0-or-later
// The game's waits in the page, without a browser: a fake timer stands for the page's, so each
// test says which timer a wait sets and what ends it.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { createWaiter } from '../../../web/waiter.js';

// A timer that fires only when the test says so; it keeps what each wait asked for.
function fakeTimers() {
  const set = [];
  const startTimer = (callback, ms) => {
    const timer = { callback, ms, cancelled: false };
    set.push(timer);
    return () => { timer.cancelled = true; };
  };
  return { set, startTimer };
}

const settled = (promise) => Promise.race([promise.then(() => true), new Promise((resolve) => setTimeout(() => resolve(false), 20))]);

test('a delay sets its timer a little early, and ends when it fires', async () => {
  const timers = fakeTimers();
  const waiter = createWaiter(timers.startTimer);
  const wait = waiter.sleep(100, false);
  assert.deepEqual(timers.set.map(({ ms }) => ms), [98]);
  waiter.keyArrived();  // a delay is no wait for a key
  assert.equal(await settled(wait), false);
  timers.set[0].callback();
  assert.equal(await settled(wait), true);
  waiter.retire();
});

test('a wait for a key sleeps to its deadline, and a key ends it at once, cancelling the timer', async () => {
  const timers = fakeTimers();
  const waiter = createWaiter(timers.startTimer);
  const wait = waiter.sleep(1000, true);
  assert.deepEqual(timers.set.map(({ ms }) => ms), [1000]);
  waiter.keyArrived();
  assert.equal(await settled(wait), true);
  assert.equal(timers.set[0].cancelled, true);
  waiter.retire();
});

// The message comes in a task of its own, whenever a loaded machine gets to it: the wait is awaited
// itself (a wait that never ends fails by the test's timeout), not raced against a timer.
test('the last milliseconds of a delay yield through a message, with no timer', { timeout: 10000 }, async () => {
  for (const ms of [0, 3, 6]) {
    const timers = fakeTimers();
    const waiter = createWaiter(timers.startTimer);
    try {
      await waiter.sleep(ms, false);
      assert.deepEqual(timers.set, [], `${ms} ms`);
    } finally {
      waiter.retire();
    }
  }
});

test('a wait of -1 ms, and every wait of a retired game, never ends', async () => {
  const timers = fakeTimers();
  const waiter = createWaiter(timers.startTimer);
  const forever = waiter.sleep(-1, true);
  waiter.keyArrived();
  assert.equal(await settled(forever), false);
  const cut = waiter.sleep(500, false);
  waiter.retire();
  assert.equal(timers.set.at(-1).cancelled, true);
  assert.equal(await settled(cut), false);
  assert.equal(await settled(waiter.sleep(0, false)), false);
  assert.deepEqual(timers.set.length, 1);
});

test('the first wait for the player marks the first complete frame, once', async () => {
  performance.clearMarks('kestrom-ready');
  const waiter = createWaiter(fakeTimers().startTimer);
  await settled(waiter.sleep(3, false));
  assert.equal(performance.getEntriesByName('kestrom-ready').length, 0, 'a delay is not the player\'s wait');
  waiter.sleep(100, true);
  waiter.keyArrived();
  waiter.sleep(100, true);
  assert.equal(performance.getEntriesByName('kestrom-ready').length, 1);
  waiter.retire();
});
