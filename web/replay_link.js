// SPDX-License-Identifier: GPL-2.0-or-later
// A replay held whole in a link's fragment, #replay=: the replay's text deflated and written in
// base64url. Before deflating, the text is packed: each time becomes the ms since the line
// before, and every check but the last loses its value, which the reading side computes again
// (the last check still covers the whole text, so a changed link is refused as any changed
// replay is). A text that does not come back the same from its packing goes as it is.
const linkKey = 'replay=';
const packedMark = 'packed\n';
const longestLink = 400_000;        // characters of the fragment: a one-hour game's link is far shorter
export const largestReplay = 1024 * 1024;  // bytes of a replay's text, from a link or a file

const timed = /^(-?\d+) /;
const checkLine = /^check [0-9a-f]{8}$/;

const crcTable = Array.from({ length: 256 }, (_, byte) => {
  let crc = byte;
  for (let bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xEDB88320 ^ (crc >>> 1) : crc >>> 1;
  return crc >>> 0;
});
function crc32(bytes, crc = 0) {
  let value = ~crc;
  for (const byte of bytes) value = crcTable[(value ^ byte) & 0xFF] ^ (value >>> 8);
  return ~value >>> 0;
}

function pack(text) {
  const lines = text.split('\n');
  const lastCheck = lines.findLastIndex((line) => checkLine.test(line));
  let previous = 0;
  return packedMark + lines.map((line, index) => {
    if (checkLine.test(line) && index !== lastCheck) return 'check';
    const time = timed.exec(line);
    if (!time) return line;
    const since = Number(time[1]) - previous;
    previous = Number(time[1]);
    return `${since}${line.slice(time[1].length)}`;
  }).join('\n');
}

function unpack(packed) {
  if (!packed.startsWith(packedMark)) return packed;
  const encoder = new TextEncoder();
  let previous = 0;
  let crc = 0;
  const lines = packed.slice(packedMark.length).split('\n');
  return lines.map((line, index) => {
    let whole = line;
    if (line === 'check') {
      whole = `check ${crc.toString(16).padStart(8, '0')}`;
    } else {
      const time = timed.exec(line);
      if (time) {
        previous += Number(time[1]);
        whole = `${previous}${line.slice(time[1].length)}`;
      }
    }
    if (index < lines.length - 1) crc = crc32(encoder.encode(`${whole}\n`), crc);
    return whole;
  }).join('\n');
}

function toBase64Url(bytes) {
  let binary = '';
  for (let at = 0; at < bytes.length; at += 0x8000) binary += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('not base64url');
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (character) => character.charCodeAt(0));
}

const deflated = (text) => new Response(new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'))).arrayBuffer();

// The text, or null when the bytes do not inflate to UTF-8 of at most largestReplay bytes.
async function inflated(bytes) {
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const parts = [];
  let size = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > largestReplay) {
        reader.cancel();
        return null;
      }
      parts.push(value);
    }
    return new TextDecoder('utf-8', { fatal: true }).decode(await new Blob(parts).arrayBuffer());
  } catch {
    return null;
  }
}

// The link that holds the replay whole: the page's address (origin, path and query) with the
// replay in its fragment.
export async function replayLink(text, address = location) {
  const packed = pack(text);
  const sent = unpack(packed) === text ? packed : text;
  return `${address.origin}${address.pathname}${address.search}#${linkKey}${toBase64Url(new Uint8Array(await deflated(sent)))}`;
}

// The replay a #replay= fragment holds: { text }, { problem } (the name of the page's line that
// says what is wrong), or null for a fragment that holds none.
export async function replayInFragment(fragment) {
  if (!fragment.startsWith(`#${linkKey}`)) return null;
  const packed = fragment.slice(linkKey.length + 1);
  if (packed.length > longestLink) return { problem: 'replayLinkTooLong' };
  let bytes;
  try {
    bytes = fromBase64Url(packed);
  } catch {
    return { problem: 'replayLinkDamaged' };
  }
  const text = await inflated(bytes);
  return text === null ? { problem: 'replayLinkDamaged' } : { text: unpack(text) };
}
