// SPDX-License-Identifier: GPL-2.0-or-later
// A headless Chromium driven through the DevTools protocol over a pipe (--remote-debugging-pipe):
// the browser reads requests on its fd 3 and writes answers and events on its fd 4, each message
// JSON ended by a NUL byte. A page (and more tabs if asked), its console and errors collected,
// real input events.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const chromiumFlags = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--remote-debugging-pipe', '--mute-audio',
];

export async function launchBrowser({ width = 900, height = 600 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'kestrom-chromium-'));
  const flags = [...chromiumFlags, `--user-data-dir=${profile}`, `--window-size=${width},${height}`];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');  // Chromium refuses its sandbox to root
  const child = spawn(process.env.CHROMIUM ?? '/usr/bin/chromium', [...flags, 'about:blank'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
  const toBrowser = child.stdio[3];
  const fromBrowser = child.stdio[4];

  let nextId = 1;
  const waiting = new Map();
  const listeners = new Set();
  let buffered = Buffer.alloc(0);
  fromBrowser.on('data', (chunk) => {
    buffered = Buffer.concat([buffered, chunk]);
    for (let end = buffered.indexOf(0); end >= 0; end = buffered.indexOf(0)) {
      const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
      buffered = buffered.subarray(end + 1);
      if (message.id && waiting.has(message.id)) {
        const { resolve, reject, method } = waiting.get(message.id);
        waiting.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of listeners) listener(message);
      }
    }
  });
  const exited = new Promise((resolve) => child.on('exit', resolve));

  function send(method, params = {}, sessionId = undefined) {
    const id = nextId++;
    toBrowser.write(`${JSON.stringify({ id, method, params, sessionId })}\0`);
    return new Promise((resolve, reject) => waiting.set(id, { resolve, reject, method }));
  }

  // A tab of this browser: its protocol session, its events, what went wrong in it.
  async function openTab() {
    const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
    const tab = {
      send: (method, params) => send(method, params, sessionId),
      problems: [],  // console errors and warnings, uncaught exceptions, failed requests
      on(method, handler) {
        const listener = (message) => { if (message.sessionId === sessionId && message.method === method) handler(message.params); };
        listeners.add(listener);
        return () => listeners.delete(listener);
      },
    };
    tab.on('Runtime.consoleAPICalled', ({ type, args }) => {
      if (type === 'error' || type === 'warning') tab.problems.push(`console.${type}: ${args.map((a) => a.value ?? a.description).join(' ')}`);
    });
    tab.on('Runtime.exceptionThrown', ({ exceptionDetails }) => {
      tab.problems.push(`exception: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    });
    tab.on('Log.entryAdded', ({ entry }) => {
      if (entry.level === 'error' || entry.level === 'warning') tab.problems.push(`log ${entry.level}: ${entry.text} ${entry.url ?? ''}`);
    });
    await Promise.all(['Runtime.enable', 'Log.enable', 'Page.enable', 'Network.enable'].map((m) => tab.send(m)));
    return tab;
  }

  const page = Object.assign(await openTab(), {
    pid: child.pid,  // the browser's process, parent of its renderers and helpers
    browserSend: send,
    openTab,
    // Closes the browser as a user would, so that it ends its helper processes itself.
    async close() {
      const killer = setTimeout(() => child.kill('SIGKILL'), 5000);
      send('Browser.close').catch(() => {});
      await exited;
      clearTimeout(killer);
      rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    },
  });
  return page;
}

// Navigates (or reloads) and waits for the load event.
export async function navigate(page, url) {
  const loaded = new Promise((resolve) => { const off = page.on('Page.loadEventFired', () => { off(); resolve(); }); });
  if (url) await page.send('Page.navigate', { url });
  else await page.send('Page.reload', {});
  await loaded;
}

export async function evaluate(page, expression) {
  const { result, exceptionDetails } = await page.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
  return result.value;
}

// Keys as a keyboard types them: a key down (with its text for a character), then a key up.
const virtualKeys = { Enter: 13, Backspace: 8, Escape: 27, Tab: 9 };
export async function pressKey(page, key, { control = false, alt = false, shift = false } = {}) {
  const named = /^F([1-9]|1[0-2])$/.test(key) ? 111 + Number(key.slice(1)) : virtualKeys[key];
  const character = named === undefined;
  const code = character ? (/^[a-z]$/i.test(key) ? `Key${key.toUpperCase()}` : /^\d$/.test(key) ? `Digit${key}` : '') : key;
  const text = key === 'Enter' ? '\r' : character && !control && !alt ? key : undefined;
  const common = {
    key, code, modifiers: (alt ? 1 : 0) | (control ? 2 : 0) | (shift ? 8 : 0),
    windowsVirtualKeyCode: named ?? (code.startsWith('Key') || code.startsWith('Digit') ? code.at(-1).toUpperCase().charCodeAt(0) : 0),
  };
  await page.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', text, unmodifiedText: text, ...common });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
}

export async function typeText(page, text) {
  for (const character of text) await pressKey(page, character);
}
