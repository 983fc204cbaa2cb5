// SPDX-License-Identifier: GPL-2.0-or-later
// The length of a 100-round game's replay link, as the page's "Share" makes it: a game of a name
// and 100 spins at a stake of 10, the keys typed with a player's uneven gaps, each round 4.3 to
// 5.2 s, then F10 and "1". With the headless reference built (build/tests/web/replay_reference),
// the game is first played there to show that it is one of 100 rounds. Prints a row of
// bench/RESULTS.md's table.
// Usage: node bench/replay_link_bench.mjs
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { crc32 } from 'node:zlib';

import { replayLink } from '../web/replay_link.js';

const here = dirname(fileURLToPath(import.meta.url));
const build = join(here, '../build');
const rounds = 100;
const target = 2000;

function hundredRoundGame() {
  let text = '';
  const checked = (lines) => { text += `${lines}check ${crc32(text + lines).toString(16).padStart(8, '0')}\n`; };
  checked('kestrom-replay 1\ngame 1.0.0\nseed 424242\nlanguage ru\n');
  let time = 1600;
  let lines = '400 key B\n550 key "o"\n700 key "b"\n900 key Enter\n';
  for (let round = 1; round <= rounds; ++round) {
    const gap = 37 + (round * 13) % 50;
    lines += `${time} key "1"\n${time + gap} key "0"\n${time + 2 * gap} key Enter\nround ${round}\n`;
    checked(lines);
    lines = '';
    time += 4300 + (round * 397) % 900;
  }
  checked(`${time} key F10\n${time + 600} key "1"\nend\n`);
  return text;
}

function roundsOnTheHeadlessHost(text) {
  const reference = join(build, 'tests/web/replay_reference');
  if (!existsSync(reference)) return null;
  const directory = mkdtempSync(join(tmpdir(), 'kestrom-bench-'));
  try {
    writeFileSync(join(directory, 'game.replay'), text);
    const played = execFileSync(reference, [join(directory, 'game.replay'), join(build, 'shell'), join(build, 'share/locale')]);
    return JSON.parse(played.toString()).rounds.length;
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
}

const text = hundredRoundGame();
const played = roundsOnTheHeadlessHost(text);
if (played !== null && played !== rounds) throw new Error(`the bench's game played ${played} rounds, not ${rounds}`);
const link = await replayLink(text, { origin: 'https://kestrom.example', pathname: '/', search: '' });
const fragment = link.length - link.indexOf('#');
console.log(`| replay link of a 100-round game | characters of the page's #replay= link (the fragment alone: ${fragment}) of a ${text.length}-byte replay, deflated in Node | ${link.length} | - | 1 | under ${target} | ${link.length < target ? 'pass' : 'FAIL'} |`);
