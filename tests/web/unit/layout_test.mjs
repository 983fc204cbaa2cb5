// SPDX-License-Identifier: GPL-2.0-or-later
// The cabinet's scale for the room it has, without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { chooseScale } from '../../../web/layout.js';

test('a whole scale where it fills enough of the room, else the room itself', () => {
  for (const [room, preferWhole, scale] of [
    [2.5, true, 2],    // with a keyboard: always the largest whole scale that fits
    [1.2, true, 1],
    [2.95, false, 2.95],  // on-screen keys: 2 would fill only 68 %
    [3.2, false, 3],      // 3 fills 94 %
    [1.9, false, 1.9],
    [0.6, true, 0.6],     // not even scale 1 fits: shrunk
    [0.6, false, 0.6],
  ]) {
    assert.equal(chooseScale(room, { preferWhole }), scale, `room ${room}, whole preferred: ${preferWhole}`);
  }
});
