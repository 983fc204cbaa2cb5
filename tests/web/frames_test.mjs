// SPDX-License-Identifier: GPL-2.0-or-later
// While the game only blinks, the browser makes no frame but the blink's: each frame costs every
// process of the browser a share of a core, so one made for anything else (an unseen text field's
// caret, an animation, a status line rewritten) would show in the battery's figure
// (bench/web_bench.mjs). The canvas is desynchronized: its changes reach the display compositor
// without a frame of the document, so the document makes none at all, and the display draws one
// frame a change of the canvas. Counted from the browser's trace, beside the
// canvas's own changes, at the blinking name prompt and at the bet line after a won round, once
// the page's work after its load (its help, its copy for offline) is over.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { evaluate, pressKey } from './browser.mjs';
import { onPage, playRound, waitForText } from './page_steps.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Over the ms: the frames the browser's display drew, the document's frames (its main thread's
// part of a frame: style, layout, paint) and the canvas's changes.
async function framesAndChanges(page, ms) {
  await evaluate(page, `window.canvasChanges = 0;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) { ++window.canvasChanges; return put.apply(this, args); };
    true`);
  const events = [];
  const offData = page.on('Tracing.dataCollected', ({ value }) => events.push(...value));
  const complete = new Promise((resolve) => { const off = page.on('Tracing.tracingComplete', () => { off(); resolve(); }); });
  await page.send('Tracing.start', { traceConfig: { includedCategories: ['viz', 'cc'] }, transferMode: 'ReportEvents' });
  await sleep(ms);
  await page.send('Tracing.end');
  await complete;
  offData();
  const changes = await evaluate(page, 'window.canvasChanges');
  const count = (name) => events.filter((event) => event.name === name && event.ph === 'X').length;
  return { drawn: count('Display::DrawAndSwap'), documentFrames: count('ProxyMain::BeginMainFrame'), changes };
}

const places = [
  {
    name: 'the blinking name prompt', seed: 36,
    reach: async (page) => {
      await waitForText(page, 32, 19, 'Ваше имя : ');
      await sleep(3000);
    },
  },
  {
    name: 'the bet line with a won round\'s legend entry blinking', seed: 36,
    reach: async (page) => {
      await waitForText(page, 32, 19, 'Ваше имя : ');
      await pressKey(page, 'Enter');
      await waitForText(page, 34, 7, 'Ставка -');
      await playRound(page, 10000);
      await sleep(1000);  // the result's sound and the live region's lines are over
    },
  },
];

for (const { name, seed, reach } of places) {
  test(`at ${name} the browser makes a frame only for a blink phase`, { timeout: 60000 }, () => onPage(`seed=${seed}&sound=0`, async (page) => {
    await reach(page);
    const { drawn, documentFrames, changes } = await framesAndChanges(page, 3000);
    assert.ok(changes >= 10, `${changes} blink phases in 3 s`);
    assert.equal(documentFrames, 0, 'frames of the document');
    // A frame may fall on either side of the trace's start or end.
    assert.ok(drawn <= changes + 2, `${drawn} frames drawn for ${changes} blink phases`);
  }));
}
