// SPDX-License-Identifier: GPL-2.0-or-later
// The built web page served on 127.0.0.1, as any static server would: files by name with their
// types, each with a validator (an ETag of its bytes) that the browser must check before it uses
// a copy it keeps (no-cache), nothing else. It counts what it sends: each request's file and
// body and the time it was asked for, and every byte written to the browser's connections,
// headers included.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.css': 'text/css', '.gz': 'application/gzip', '.psf': 'application/octet-stream', '.hlp': 'application/octet-stream',
};

// gzipEncoded: a .gz file goes out as its content, gzip-encoded on the way (Content-Encoding), as
// some servers send it (Apache's AddEncoding for .gz); the browser unpacks it.
export async function serveSite(directory, { gzipEncoded = false } = {}) {
  const sent = [];  // { path, bytes, status, missing, at: the wall time in ms it was asked for }
  const connections = new Set();
  const server = createServer(async (request, response) => {
    const at = Date.now();
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
    const file = path === '/' ? '/index.html' : path;
    try {
      if (file.includes('..')) throw new Error('outside');
      const body = await readFile(join(directory, file));
      const etag = `"${createHash('sha256').update(body).digest('base64url')}"`;
      const typeOf = (name) => types[extname(name)] ?? 'application/octet-stream';
      const headers = { 'Content-Type': typeOf(file), 'Cache-Control': 'no-cache', ETag: etag };
      if (gzipEncoded && file.endsWith('.gz')) Object.assign(headers, { 'Content-Type': typeOf(file.slice(0, -3)), 'Content-Encoding': 'gzip' });
      if (request.headers['if-none-match'] === etag) {
        response.writeHead(304, headers);
        response.end();
        sent.push({ path: file, bytes: 0, status: 304, at });
        return;
      }
      response.writeHead(200, headers);
      response.end(body);
      sent.push({ path: file, bytes: body.length, status: 200, at });
    } catch {
      response.writeHead(404);
      response.end();
      sent.push({ path: file, bytes: 0, status: 404, missing: true, at });
    }
  });
  server.on('connection', (socket) => connections.add(socket));
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    sent,
    // Every byte written to the browser so far, on connections open or closed.
    bytesWritten: () => [...connections].reduce((total, socket) => total + socket.bytesWritten, 0),
    // Stops at once, the browser's open connections too: the site is gone, as when offline.
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}
