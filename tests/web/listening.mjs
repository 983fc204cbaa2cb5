// SPDX-License-Identifier: GPL-2.0-or-later
// What the page's tests read besides the canvas: the screen reader's live region, conditions on
// the page polled to a deadline, and axe-core's accessibility checks run in the page.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { evaluate } from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));

// Polls the expression until it gives a true value, and returns that value.
export async function waitUntil(page, what, expression, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await evaluate(page, expression);
    if (value) return value;
    if (Date.now() > deadline) assert.fail(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The lines of the live region, oldest first.
export const heard = (page) => evaluate(page, `[...document.getElementById('reader').children].map((line) => line.textContent)`);

// Waits until the live region has said this line (a string, or a pattern one line matches).
export function waitToHear(page, line, timeoutMs) {
  const test = line instanceof RegExp ? `new RegExp(${JSON.stringify(line.source)}, ${JSON.stringify(line.flags)}).test(text)` : `text === ${JSON.stringify(line)}`;
  return waitUntil(page, `the screen reader to hear ${line}`,
    `[...document.getElementById('reader').children].some(({ textContent: text }) => ${test})`, timeoutMs);
}

// axe-core's violations of the page as it stands, of any impact, each as "rule: the elements".
export async function allViolations(page) {
  const axe = readFileSync(join(here, 'node_modules/axe-core/axe.min.js'), 'utf8');
  await evaluate(page, `${axe}; true`);
  return evaluate(page, `axe.run(document, { resultTypes: ['violations'] }).then(({ violations }) => violations
    .map(({ id, impact, nodes }) => id + ' (' + impact + '): ' + nodes.map((node) => node.target.join(' ')).join(', ')))`);
}
