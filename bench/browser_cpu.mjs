// SPDX-License-Identifier: GPL-2.0-or-later
// The CPU time a browser spends, from /proc: every process descending from the browser's own,
// each thread's time from the scheduler's counters, added up by the kind of process Chromium
// names on its command line (--type=renderer, gpu-process, utility with its service) — so that a
// figure says which process pays. And the pages that show the floor under the game's figures: a
// page that wakes a timer every blink phase and draws nothing, and one that also changes a few
// pixels of a canvas made as the game's is.
import { readFileSync, readdirSync } from 'node:fs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What a process of the browser is, by its command line: 'renderer', 'GPU', 'browser' or the
// utility's service ('network', 'storage', 'audio' ...).
function processKind(pid) {
  const commandLine = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
  const type = /--type=([\w-]+)/.exec(commandLine)?.[1];
  if (!type) return 'browser';
  if (type === 'gpu-process') return 'GPU';
  if (type === 'utility') return /--utility-sub-type=(\w+)/.exec(commandLine)?.[1] ?? 'utility';
  return type;
}

// CPU time in ns of a process's threads.
function processCpuNs(pid) {
  let total = 0;
  for (const task of readdirSync(`/proc/${pid}/task`)) {
    try {
      total += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
    } catch { /* the thread ended meanwhile */ }
  }
  return total;
}

function descendants(rootPid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch { /* gone meanwhile */ }
  }
  const found = [];
  const visit = (pid) => {
    found.push(pid);
    for (const child of children.get(pid) ?? []) visit(child);
  };
  visit(rootPid);
  return found;
}

// ns of CPU by pid, with each process's kind.
function snapshot(rootPid) {
  const processes = new Map();
  for (const pid of descendants(rootPid)) {
    try {
      processes.set(pid, { kind: processKind(pid), ns: processCpuNs(pid) });
    } catch { /* gone meanwhile */ }
  }
  return processes;
}

// Percent of a core over the seconds, of every process of the browser together (percent), and
// by kind of process (byKind, largest first). A process that started meanwhile counts whole.
export async function browserCpu(page, seconds) {
  const before = snapshot(page.pid);
  await sleep(seconds * 1000);
  const byKind = new Map();
  for (const [pid, { kind, ns }] of snapshot(page.pid)) {
    const spent = ns - (before.get(pid)?.ns ?? 0);
    byKind.set(kind, (byKind.get(kind) ?? 0) + spent / (seconds * 1e9) * 100);
  }
  const percent = [...byKind.values()].reduce((sum, part) => sum + part, 0);
  return { percent, byKind: new Map([...byKind].sort((a, b) => b[1] - a[1])) };
}

// Runs of browserCpu one after another, each of the seconds; report is told each run's figure.
export async function browserCpuRuns(page, runs, seconds, report = () => {}) {
  const measured = [];
  for (let run = 0; run < runs; ++run) {
    measured.push(await browserCpu(page, seconds));
    report(measured.at(-1).percent, run);
  }
  return measured;
}

// The run with the median figure, and its split as text: "renderer 0.47, GPU 0.39, ...".
export function medianRun(measured) {
  return [...measured].sort((a, b) => a.percent - b.percent)[Math.floor(measured.length / 2)];
}
export const splitText = ({ byKind }) => [...byKind].filter(([, part]) => part >= 0.005)
  .map(([kind, part]) => `${kind} ${part.toFixed(2)}`).join(', ');

// The floor pages, made on about:blank: the blink's wake alone (a timer every phase, nothing
// drawn), and the wake with the cheapest visible change found: a 720 x 400 canvas as the game's
// (opaque, desynchronized) on which 72 x 16 pixels (a blinking legend entry's size) change each
// phase by putImageData.
const phaseMs = 230;
export const floorPages = {
  timer: `setInterval(() => {}, ${phaseMs}); true`,
  canvas: `document.body.style.background = '#000';
    const canvas = document.body.appendChild(document.createElement('canvas'));
    canvas.width = 720;
    canvas.height = 400;
    const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
    const image = context.createImageData(720, 400);
    let shown = false;
    setInterval(() => {
      shown = !shown;
      image.data.fill(shown ? 0xAA : 0);
      context.putImageData(image, 0, 0, 80, 320, 72, 16);
    }, ${phaseMs});
    true`,
};
