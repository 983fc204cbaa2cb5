// SPDX-License-Identifier: GPL-2.0-or-later
// Measures the web page in headless Chromium, served from the built folder on 127.0.0.1 as a
// static server does (each file revalidated before a copy is used), each first visit in a fresh
// browser: the bytes the browser receives until the first complete frame (the game's first wait
// for the player) and until the service worker has filled its cache, the time from navigation to
// that frame, on the first visit and on visits from the worker's cache, and the CPU time of the
// page's renderer process (and of the whole browser) while the page waits at its blinking name
// prompt and at the stake prompt, with the lines the screen reader's live region says there
// (none). Prints a
// table in the format of bench/RESULTS.md; with --write, puts it there in place of the last one.
// The idle figure is the median of five runs of 10 s: one of them often holds a burst of the
// browser's own work some 30 s after the load, with the sound off as well.
// Usage: node bench/web_bench.mjs [site directory] [--write]       (make web builds the site)
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchBrowser, navigate, evaluate, pressKey } from '../tests/web/browser.mjs';
import { serveSite } from '../tests/web/site_server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const siteDirectory = args.find((arg) => !arg.startsWith('--')) ?? join(here, '../build-web/site');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// CPU time in ns of a process's threads, from the scheduler's counters.
function processCpuNs(pid) {
  let total = 0;
  try {
    for (const task of readdirSync(`/proc/${pid}/task`)) total += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
  } catch { /* gone meanwhile */ }
  return total;
}

// The same for a process and all its descendants.
function treeCpuNs(rootPid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch { /* gone meanwhile */ }
  }
  let total = 0;
  const visit = (pid) => {
    total += processCpuNs(pid);
    for (const child of children.get(pid) ?? []) visit(child);
  };
  visit(rootPid);
  return total;
}

// Percent of a core over the seconds: of the renderer given, and of the whole browser.
async function idleCpuPercent(page, renderer, seconds) {
  const before = [processCpuNs(renderer), treeCpuNs(page.pid)];
  await sleep(seconds * 1000);
  const after = [processCpuNs(renderer), treeCpuNs(page.pid)];
  return after.map((ns, i) => (ns - before[i]) / (seconds * 1e9) * 100);
}

// The page's renderer: the renderer process that has worked the most, the page having just loaded.
async function busiestRenderer(page) {
  const { processInfo } = await page.browserSend('SystemInfo.getProcessInfo');
  return processInfo.filter((p) => p.type === 'renderer').sort((a, b) => b.cpuTime - a.cpuTime)[0].id;
}

// The time of the page's first complete frame, once it is there.
async function firstFrameMs(page) {
  let ready = [];
  for (let tries = 0; ready.length === 0 && tries < 250; ++tries) {
    ready = await evaluate(page, "performance.getEntriesByName('kestrom-ready').map((e) => e.startTime)");
    if (ready.length === 0) await sleep(20);
  }
  return ready[0];
}

// A first visit in a fresh browser, then visits from the cache: before each, the browser stops
// the service worker, as it does when a page has been closed a while, so each visit starts it.
async function visits(site, fromCache) {
  const page = await launchBrowser();
  const received = new Map();
  const stopListening = page.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => received.set(requestId, encodedDataLength));
  let written = site.bytesWritten();
  await navigate(page, site.url);
  const first = { ms: await firstFrameMs(page), bytes: [...received.values()].reduce((a, b) => a + b, 0) };
  stopListening();
  for (let tries = 0; !(await evaluate(page, "navigator.serviceWorker.controller?.state === 'activated'")) && tries < 500; ++tries) await sleep(20);
  first.visitBytes = site.bytesWritten() - written;
  const cached = [];
  await page.send('ServiceWorker.enable');
  for (let run = 0; run < fromCache; ++run) {
    await page.send('ServiceWorker.stopAllWorkers');
    written = site.bytesWritten();
    await navigate(page);
    const ms = await firstFrameMs(page);
    await sleep(500);  // the browser's look for a new worker, after the load
    cached.push({ ms, bytes: site.bytesWritten() - written });
  }
  await page.close();
  return { first, cached };
}

const site = await serveSite(siteDirectory);
const frames = [];
const cachedFrames = [];
for (let run = 0; run < 5; ++run) {
  const { first, cached } = await visits(site, 3);
  frames.push(first);
  cachedFrames.push(...cached);
}

const game = await launchBrowser();
await navigate(game, site.url);
await sleep(1000);
const renderer = await busiestRenderer(game);
await sleep(5000);  // past the load's own work
const blinkingCpu = [];
const blinkingBrowserCpu = [];
for (let run = 0; run < 5; ++run) {
  const [page, browser] = await idleCpuPercent(game, renderer, 10);
  blinkingCpu.push(page);
  blinkingBrowserCpu.push(browser);
  console.error(`name prompt run ${run + 1}: the page ${page.toFixed(3)} %, the browser ${browser.toFixed(2)} % of a core`);
}
await pressKey(game, 'Enter');  // no name: the stake prompt, with the sound started by the key
await sleep(5000);              // past the sound's suspension after a silence
// The screen reader's live region: every line it says while the page idles is counted.
await evaluate(game, `window.kestromSpoken = 0;
  new MutationObserver((changes) => { for (const change of changes) window.kestromSpoken += change.addedNodes.length; })
    .observe(document.getElementById('reader'), { childList: true });
  true`);
const rendererCpu = [];
const gameCpu = [];
for (let run = 0; run < 5; ++run) {
  const [page, browser] = await idleCpuPercent(game, renderer, 10);
  rendererCpu.push(page);
  console.error(`idle run ${run + 1}: the page ${page.toFixed(3)} %, the browser ${browser.toFixed(2)} % of a core`);
  gameCpu.push(browser);
}
const spokenWhileIdle = await evaluate(game, 'window.kestromSpoken');
const problems = game.problems;
await game.close();
await site.close();

const spread = (values, digits, unit) => `${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)} ${unit}`;
const bytes = frames.map((f) => f.bytes / 1024);
const visitBytes = frames.map((f) => f.visitBytes / 1024);
const ms = frames.map((f) => f.ms);
const cachedMs = cachedFrames.map((f) => f.ms);
const cachedBytes = cachedFrames.map((f) => f.bytes / 1024);
const rows = [
  ['first-frame bytes', 'bytes received from navigation to the first complete frame (page, game, font, help)',
    `${median(bytes).toFixed(1)} KiB`, spread(bytes, 1, 'KiB'), frames.length, 'under 400 KB', median(bytes) * 1024 < 400000],
  ['first-visit bytes', 'every byte the server sent, headers included, from navigation until the service worker controls the page: the first frame\'s files, the worker, and its fill of the cache (what the page loaded it takes from the HTTP cache, the rest from the server)',
    `${median(visitBytes).toFixed(1)} KiB`, spread(visitBytes, 1, 'KiB'), frames.length, 'under 400 KB', median(visitBytes) * 1024 < 400000],
  ['first frame', 'navigation to the first complete frame (the name prompt waiting for a key), first visit',
    `${median(ms).toFixed(0)} ms`, spread(ms, 0, 'ms'), frames.length, '-', null],
  ['first frame from the cache', 'the same on a later visit, every file from the service worker\'s cache, the worker stopped before',
    `${median(cachedMs).toFixed(0)} ms`, spread(cachedMs, 0, 'ms'), cachedMs.length, 'under 100 ms', median(cachedMs) < 100],
  ['bytes on a visit from the cache', 'every byte the server sent meanwhile (the browser\'s look for a new worker, and the page\'s address, which Chromium asks for while it starts the worker)',
    `${median(cachedBytes).toFixed(1)} KiB`, spread(cachedBytes, 1, 'KiB'), cachedBytes.length, '-', null],
  ['CPU at the blinking name prompt', 'the page\'s renderer process while the name prompt blinks, before any key, for 10 s',
    `${median(blinkingCpu).toFixed(3)} % of a core`, spread(blinkingCpu, 3, '% of a core'), blinkingCpu.length, 'under 0.5 %', median(blinkingCpu) < 0.5],
  ['CPU at the blinking name prompt, whole browser', 'all of headless Chromium\'s processes meanwhile: the canvas is composited outside the page\'s renderer',
    `${median(blinkingBrowserCpu).toFixed(2)} % of a core`, spread(blinkingBrowserCpu, 2, '% of a core'), blinkingBrowserCpu.length, '-', null],
  ['idle CPU of the page', 'the page\'s renderer process (the game, its drawing and its audio worklet) at the stake prompt for 10 s',
    `${median(rendererCpu).toFixed(3)} % of a core`, spread(rendererCpu, 3, '% of a core'), rendererCpu.length, 'under 1 %', median(rendererCpu) < 1],
  ['idle CPU, whole browser', 'all of headless Chromium\'s processes meanwhile (its own housekeeping included)',
    `${median(gameCpu).toFixed(2)} % of a core`, spread(gameCpu, 2, '% of a core'), gameCpu.length, '-', null],
  ['live region while idle', 'lines the screen reader\'s live region said meanwhile (the stake prompt was said before)',
    `${spokenWhileIdle} lines`, `${spokenWhileIdle}–${spokenWhileIdle} lines`, 1, 'none', spokenWhileIdle === 0],
];
const table = [
  '## The web page', '',
  `Written by bench/web_bench.mjs. ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC; headless Chromium, a fresh profile for each first visit.`, '',
  '| figure | what it is | median | spread (min–max) | runs | must reach | result |',
  '|---|---|---|---|---|---|---|',
  ...rows.map(([name, what, value, range, runs, bound, pass]) =>
    `| ${name} | ${what} | ${value} | ${range} | ${runs} | ${bound} | ${pass === null ? '-' : pass ? 'pass' : 'FAIL'} |`),
  '', `Console errors and warnings while idle: ${problems.length === 0 ? 'none' : problems.join('; ')}`, '',
].join('\n');
console.log(table);
if (args.includes('--write')) {
  const results = join(here, 'RESULTS.md');
  const before = readFileSync(results, 'utf8');
  const kept = before.includes('\n## The web page') ? before.slice(0, before.indexOf('\n## The web page')) : before.trimEnd();
  writeFileSync(results, `${kept.trimEnd()}\n\n${table}`);
}
process.exit(rows.some((row) => row[6] === false) ? 1 : 0);
