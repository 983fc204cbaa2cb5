// SPDX-License-Identifier: GPL-2.0-or-later
// The built web page served on 127.0.0.1, as any static server would: files by name with their
// types, nothing else. It counts the bytes it sends, for the bench's first-frame figure.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml', '.psf': 'application/octet-stream', '.hlp': 'application/octet-stream',
};

export async function serveSite(directory) {
  const sent = [];  // { path, bytes }
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
    const file = path === '/' ? '/index.html' : path;
    try {
      if (file.includes('..')) throw new Error('outside');
      const body = await readFile(join(directory, file));
      response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
      response.end(body);
      sent.push({ path: file, bytes: body.length });
    } catch {
      response.writeHead(404);
      response.end();
      sent.push({ path: file, bytes: 0, missing: true });
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    sent,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
