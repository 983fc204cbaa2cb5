// SPDX-License-Identifier: GPL-2.0-or-later
// The emulator page of the web bench, laid out in a folder to serve: js-dos and its DOSBox from
// npm (installed in bench/emulator by its lock file when missing), the page, and a bundle that
// runs a DOS program of the bench's own: mov ah, 0; int 16h; ret, the five bytes of a .COM file
// that waits for a key. The page marks its first picture as the game's page marks its first
// frame (kestrom-ready).
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { crc32 } from 'node:zlib';

const here = join(dirname(fileURLToPath(import.meta.url)), 'emulator');
const waitForKey = Buffer.from([0xb4, 0x00, 0xcd, 0x16, 0xc3]);
const dosboxConf = '[autoexec]\r\necho off\r\nmount c .\r\nc:\r\nwaitkey.com\r\n';

// A zip archive of the files, stored (a js-dos bundle is one).
function storedZip(files) {
  const locals = [];
  const centrals = [];
  let offset = 0;
  for (const [name, content] of files) {
    const nameBytes = Buffer.from(name);
    const header = Buffer.alloc(30);
    header.writeUInt32LE(0x04034b50, 0);
    header.writeUInt16LE(10, 4);
    header.writeUInt32LE(crc32(content), 14);
    header.writeUInt32LE(content.length, 18);
    header.writeUInt32LE(content.length, 22);
    header.writeUInt16LE(nameBytes.length, 26);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(10, 4);
    central.writeUInt16LE(10, 6);
    header.copy(central, 10, 8, 30);  // the same method, times, CRC, sizes and name length
    central.writeUInt32LE(offset, 42);
    locals.push(header, nameBytes, content);
    centrals.push(central, nameBytes);
    offset += header.length + nameBytes.length + content.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(files.length, 8);
  end.writeUInt16LE(files.length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

export function emulatorSite() {
  const dist = join(here, 'node_modules/js-dos/dist');
  if (!existsSync(dist)) execFileSync('npm', ['ci', '--no-audit', '--no-fund', '--loglevel=error'], { cwd: here, stdio: 'inherit' });
  const site = mkdtempSync(join(tmpdir(), 'kestrom-emulator-'));
  mkdirSync(join(site, 'emulators'));
  for (const file of ['js-dos.js', 'js-dos.css']) copyFileSync(join(dist, file), join(site, file));
  for (const file of ['emulators.js', 'wdosbox.js', 'wdosbox.wasm', 'wlibzip.js', 'wlibzip.wasm']) {
    copyFileSync(join(dist, 'emulators', file), join(site, 'emulators', file));
  }
  copyFileSync(join(here, 'index.html'), join(site, 'index.html'));
  writeFileSync(join(site, 'wait-key.jsdos'), storedZip([['.jsdos/dosbox.conf', Buffer.from(dosboxConf)], ['WAITKEY.COM', waitForKey]]));
  return site;
}
