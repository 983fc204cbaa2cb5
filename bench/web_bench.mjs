// SPDX-License-Identifier: GPL-2.0-or-later
// Measures the web page in headless Chromium the way a player pays for it, served from the built
// folder on 127.0.0.1 as a plain static server does (no compression; each file revalidated before
// a copy is used), each first visit in a fresh browser: the bytes on the wire for the requests made
// before the first complete frame (the game's first wait for the player) and until the service
// worker has filled its cache; the time from navigation to that frame, on the first visit, on a
// slow phone (the CPU 4x throttled, 1.6 Mbps down, 150 ms round trips) and on visits from the
// worker's cache; and the CPU time of every process of the browser (renderer, GPU, utilities,
// from /proc, split by process: bench/browser_cpu.mjs) while the page waits at its blinking name
// prompt, at the bet line with a won round's legend entry blinking and after a lost round with
// nothing blinking, and, for the floors under them, with a blank page, a page woken as often as a
// blink and one that changes a few pixels of a canvas as often. Beside them,
// in the same run, the same figures of an emulator page (js-dos from npm running a DOS program of
// the bench's own that waits for a key, bench/emulator_site.mjs), and both pages' JS heaps. Prints a
// table in the format of bench/RESULTS.md; with --write, puts it there in place of the last one.
// Usage: node bench/web_bench.mjs [site directory] [--write]       (make web builds the site)
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchBrowser, navigate, evaluate, pressKey, typeText } from '../tests/web/browser.mjs';
import { serveSite } from '../tests/web/site_server.mjs';
import { emulatorSite } from './emulator_site.mjs';
import { browserCpuRuns, floorPages, medianRun, splitText } from './browser_cpu.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const siteDirectory = args.find((arg) => !arg.startsWith('--')) ?? join(here, '../build-web/site');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Changes of the canvas a second over the seconds: what the blink costs in pictures.
async function canvasChangesPerSecond(page, seconds) {
  await evaluate(page, `window.kestromChanges = 0;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) { ++window.kestromChanges; return put.apply(this, args); };
    true`);
  await sleep(seconds * 1000);
  return await evaluate(page, 'window.kestromChanges') / seconds;
}

// The time of the page's first complete frame, once it is there: [ms from navigation, wall time in ms].
async function firstFrame(page) {
  let ready = [];
  for (let tries = 0; ready.length === 0 && tries < 500; ++tries) {
    ready = await evaluate(page, "performance.getEntriesByName('kestrom-ready').map((e) => [e.startTime, performance.timeOrigin + e.startTime])");
    if (ready.length === 0) await sleep(20);
  }
  return ready[0];
}
const firstFrameMs = async (page) => (await firstFrame(page))[0];

// The bytes on the wire (headers included) of each request the page makes, by the wall time it was made.
function watchRequests(page) {
  const requests = new Map();  // requestId -> { at, bytes }
  const offs = [
    page.on('Network.requestWillBeSent', ({ requestId, wallTime }) => requests.set(requestId, { at: wallTime * 1000, bytes: 0 })),
    page.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => { if (requests.has(requestId)) requests.get(requestId).bytes = encodedDataLength; }),
  ];
  return {
    bytesAskedBefore: (wallMs) => [...requests.values()].filter((r) => r.at <= wallMs).reduce((total, r) => total + r.bytes, 0),
    stop: () => offs.forEach((off) => off()),
  };
}

// A first visit: the time to the first frame, and the bytes of the requests made before it.
async function firstVisit(page, site) {
  const requests = watchRequests(page);
  await navigate(page, site.url);
  const [ms, at] = await firstFrame(page);
  requests.stop();
  return { ms, bytes: requests.bytesAskedBefore(at) };
}

// The page's JavaScript heap in use, in MiB.
const heapMiB = async (page) => (await page.send('Runtime.getHeapUsage')).usedSize / 2 ** 20;

// The emulator page's figures: first visits, the same on a slow phone, its CPU while the program
// waits for a key, and its heap.
async function emulatorFigures(site) {
  const visits = [];
  for (let run = 0; run < 5; ++run) {
    const page = await launchBrowser();
    visits.push(await firstVisit(page, site));
    await page.close();
  }
  const slow = [];
  for (let run = 0; run < 3; ++run) slow.push(await slowPhoneFirstFrameMs(site));
  const page = await launchBrowser();
  await navigate(page, site.url);
  await firstFrame(page);
  await sleep(6000);
  const cpu = await browserCpuRuns(page, 3, 20);
  const heap = await heapMiB(page);
  await page.close();
  return { bytes: visits.map((v) => v.bytes / 1024), ms: visits.map((v) => v.ms), slow, cpu, heap };
}

// A first visit in a fresh browser, then visits from the cache: before each, the browser stops
// the service worker, as it does when a page has been closed a while, so each visit starts it.
async function visits(site, fromCache) {
  const page = await launchBrowser();
  let written = site.bytesWritten();
  const first = await firstVisit(page, site);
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

// A first visit on a slow phone: the CPU 4x slower, 1.6 Mbps down, 750 kbps up, 150 ms round trips.
async function slowPhoneFirstFrameMs(site) {
  const page = await launchBrowser();
  await page.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8,
  });
  await navigate(page, site.url);
  const ms = await firstFrameMs(page);
  await page.close();
  return ms;
}

// Every process of the browser with a blank page, or one a floor page's script has made, in a
// fresh browser each run: the floors under the page's figures.
async function floorPageCpu(script, seconds) {
  const measured = [];
  for (let run = 0; run < 3; ++run) {
    const page = await launchBrowser();
    await navigate(page, 'about:blank');
    if (script) await evaluate(page, script);
    await sleep(5000);
    measured.push(...await browserCpuRuns(page, 1, seconds));
    await page.close();
  }
  return measured;
}

// The game's page with its seed, once its first frame is up and the load's own work is past.
async function gamePage(seed) {
  const page = await launchBrowser();
  await navigate(page, `${site.url}?seed=${seed}&lang=ru`);
  await firstFrame(page);
  await sleep(6000);
  return page;
}

// From the name prompt to the stake prompt after a first round of a stake of 100, once the sound
// has been suspended after its silence.
async function playFirstRound(page) {
  await pressKey(page, 'Enter');  // no name: the stake prompt, with the sound started by the key
  await sleep(1000);
  await typeText(page, '100');
  await pressKey(page, 'Enter');
  await sleep(4500 + 5000);  // the spin, the result, and past the sound's suspension after a silence
}

// Runs at the name prompt, as long as the game's page waits there (the browser's first minute
// with a page has work of its own: the game's code compiled a second time, optimised, and the
// heap made smaller once the page is idle).
const namePromptRuns = [5, 10];

const told = (what) => (percent, run) => console.error(`${what} run ${run + 1}: the browser ${percent.toFixed(2)} % of a core`);

const site = await serveSite(siteDirectory);
const frames = [];
const cachedFrames = [];
for (let run = 0; run < 5; ++run) {
  const { first, cached } = await visits(site, 3);
  frames.push(first);
  cachedFrames.push(...cached);
}
const slowMs = [];
for (let run = 0; run < 3; ++run) slowMs.push(await slowPhoneFirstFrameMs(site));
const blankCpu = await floorPageCpu(null, 10);
const timerCpu = await floorPageCpu(floorPages.timer, 10);
const canvasCpu = await floorPageCpu(floorPages.canvas, 10);

const still = await gamePage(2);  // seed 2's first spin loses: nothing blinks after it
await sleep(namePromptRuns[0] * namePromptRuns[1] * 1000);
await playFirstRound(still);
const stillCpu = await browserCpuRuns(still, 3, 20, told('still bet line'));
await still.close();

const blinking = await gamePage(36);  // seed 36's first spin wins: "$ $ ♦"
const namePromptCpu = await browserCpuRuns(blinking, ...namePromptRuns, told('name prompt'));
await playFirstRound(blinking);
// The screen reader's live region: every line it says while the page idles is counted.
await evaluate(blinking, `window.kestromSpoken = 0;
  new MutationObserver((changes) => { for (const change of changes) window.kestromSpoken += change.addedNodes.length; })
    .observe(document.getElementById('reader'), { childList: true });
  true`);
const betLineCpu = await browserCpuRuns(blinking, 3, 20, told('blinking bet line'));
const spokenWhileIdle = await evaluate(blinking, 'window.kestromSpoken');
const gameHeap = await heapMiB(blinking);
const blinkChanges = await canvasChangesPerSecond(blinking, 5);
const problems = [...still.problems, ...blinking.problems];
await blinking.close();
await site.close();
const emulator = await serveSite(emulatorSite());
const other = await emulatorFigures(emulator);
await emulator.close();

// A CPU row: the median of the runs, their spread, and the median run's split by process.
const cpuRow = (name, what, measured, bound = '-', limit = null) => {
  const percents = measured.map((m) => m.percent);
  return [name, what, `${median(percents).toFixed(2)} % of a core`, spread(percents, 2, '% of a core'), measured.length,
    bound, limit === null ? null : median(percents) < limit, splitText(medianRun(measured))];
};
const spread = (values, digits, unit) => `${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)} ${unit}`;
const bytes = frames.map((f) => f.bytes / 1024);
const visitBytes = frames.map((f) => f.visitBytes / 1024);
const ms = frames.map((f) => f.ms);
const cachedMs = cachedFrames.map((f) => f.ms);
const cachedBytes = cachedFrames.map((f) => f.bytes / 1024);
const rows = [
  ['bytes before the first frame', 'bytes on the wire, headers included, of every request made from navigation to the first complete frame, from a server that does not compress',
    `${median(bytes).toFixed(1)} KiB`, spread(bytes, 1, 'KiB'), frames.length, 'at most 120 KiB', median(bytes) <= 120],
  ['first-visit bytes', 'every byte the server sent, headers included, from navigation until the service worker controls the page: the first frame\'s files, then the help, the speaker, the worker and its fill of the cache (what the page loaded it takes from the HTTP cache, the rest from the server)',
    `${median(visitBytes).toFixed(1)} KiB`, spread(visitBytes, 1, 'KiB'), frames.length, 'under 400 KB', median(visitBytes) * 1024 < 400000],
  ['first frame', 'navigation to the first complete frame (the name prompt waiting for a key), first visit',
    `${median(ms).toFixed(0)} ms`, spread(ms, 0, 'ms'), frames.length, '-', null],
  ['first frame on a slow phone', 'the same, the CPU throttled 4x, 1.6 Mbps down, 750 kbps up, 150 ms round trips (the browser\'s own emulation), each in a fresh browser',
    `${median(slowMs).toFixed(0)} ms`, spread(slowMs, 0, 'ms'), slowMs.length, 'at most 1000 ms', median(slowMs) <= 1000],
  ['first frame from the cache', 'the same on a later visit, every file from the service worker\'s cache, the worker stopped before',
    `${median(cachedMs).toFixed(0)} ms`, spread(cachedMs, 0, 'ms'), cachedMs.length, 'under 100 ms', median(cachedMs) < 100],
  ['bytes on a visit from the cache', 'every byte the server sent meanwhile (the browser\'s look for a new worker, and the page\'s address, which Chromium asks for while it starts the worker)',
    `${median(cachedBytes).toFixed(1)} KiB`, spread(cachedBytes, 1, 'KiB'), cachedBytes.length, '-', null],
  cpuRow('CPU at the blinking name prompt', `every process of the browser (from /proc) while the name prompt blinks, before any key, for ${namePromptRuns[1]} s`,
    namePromptCpu, 'under 0.3 %', 0.3),
  cpuRow('CPU at the blinking bet line', `every process of the browser at the stake prompt after a won round, its legend entry blinking (${blinkChanges.toFixed(1)} canvas changes a second), the sound suspended, for 20 s`,
    betLineCpu, 'under 0.3 %', 0.3),
  cpuRow('CPU at the bet line, nothing blinking', 'the same after a lost round (seed 2): the page at rest, the game polling for a key four times a second',
    stillCpu),
  ['JS heap at the blinking bet line', 'the page\'s JavaScript heap in use (Runtime.getHeapUsage) after those 60 s',
    `${gameHeap.toFixed(1)} MiB`, `${gameHeap.toFixed(1)}–${gameHeap.toFixed(1)} MiB`, 1, '-', null],
  cpuRow('CPU of a blank page', 'every process of the same browser with about:blank for 10 s, a fresh browser each run: the browser\'s own floor under the rows above',
    blankCpu),
  cpuRow('CPU of a page woken every 230 ms', 'the same with a timer every blink phase that draws nothing: the floor of a page woken as often as a blink',
    timerCpu),
  cpuRow('CPU of a page changing 72 × 16 pixels every 230 ms', 'the same timer putting 72 × 16 pixels (a legend entry\'s size) on a 720 × 400 canvas made as the game\'s (opaque, desynchronized): the floor of a blink drawn as the game draws it',
    canvasCpu),
  ['live region while idle', 'lines the screen reader\'s live region said at the blinking bet line (the round was said before)',
    `${spokenWhileIdle} lines`, `${spokenWhileIdle}–${spokenWhileIdle} lines`, 1, 'none', spokenWhileIdle === 0],
  ['emulator page: bytes before the first frame', 'the emulator page (js-dos 8.4.1, its DOSBox, a DOS program that waits for a key), measured as the game\'s page above, in the same run: bytes on the wire before its first picture',
    `${median(other.bytes).toFixed(1)} KiB`, spread(other.bytes, 1, 'KiB'), other.bytes.length, '-', null],
  ['emulator page: first frame', 'navigation to its first picture, first visit',
    `${median(other.ms).toFixed(0)} ms`, spread(other.ms, 0, 'ms'), other.ms.length, '-', null],
  ['emulator page: first frame on a slow phone', 'the same on the slow phone above',
    `${median(other.slow).toFixed(0)} ms`, spread(other.slow, 0, 'ms'), other.slow.length, '-', null],
  cpuRow('emulator page: CPU while its program waits for a key', 'every process of the browser, for 20 s', other.cpu),
  ['emulator page: JS heap', 'its JavaScript heap in use after those 60 s',
    `${other.heap.toFixed(1)} MiB`, `${other.heap.toFixed(1)}–${other.heap.toFixed(1)} MiB`, 1, '-', null],
];
const table = [
  '## The web page', '',
  `Written by bench/web_bench.mjs. ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC; headless Chromium, a fresh profile for each first visit.`, '',
  '| figure | what it is | median | spread (min–max) | runs | must reach | result | by process, % of a core (the median run) |',
  '|---|---|---|---|---|---|---|---|',
  ...rows.map(([name, what, value, range, runs, bound, pass, split = '-']) =>
    `| ${name} | ${what} | ${value} | ${range} | ${runs} | ${bound} | ${pass === null ? '-' : pass ? 'pass' : 'FAIL'} | ${split} |`),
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
