// SPDX-License-Identifier: GPL-2.0-or-later
// The site's files as the page reads them. Most are stored gzipped (name.gz), so that a server
// that does not compress sends few bytes; the page unpacks them, and takes as it is what a server
// has already unpacked on the way (Content-Encoding: gzip).
export const fetchBytes = (name) => fetch(name).then((response) => {
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  return response.arrayBuffer();
});

export function gunzipped(bytes) {
  const [first, second] = new Uint8Array(bytes, 0, 2);
  if (first !== 0x1f || second !== 0x8b) return bytes;
  return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
}

// Asks for a file of the site now, for a fetch of it later (as the page's head asks for its own).
export function preload(path) {
  const link = Object.assign(document.createElement('link'), { rel: 'preload', as: 'fetch', href: path, crossOrigin: 'anonymous' });
  document.head.append(link);
}

// The content of a file of the site, unpacked.
export const fetchContent = (name) => fetchBytes(name).then(gunzipped);

// A module (a page's or a worklet's) from its source: its address, to import or to add.
export const moduleAddress = (source) => URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
