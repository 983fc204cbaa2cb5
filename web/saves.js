// SPDX-License-Identifier: GPL-2.0-or-later
// Saved games in the browser: the page's IndexedDB database holds them, and the game's current
// directory holds a copy of it, filled before each game starts. A file the game writes there is
// put into the database before it takes the old one's place (the game waits for that, and a file
// the browser does not store fails as a write on a full disk fails); the other tabs of the site
// hear of it at once and take it into their own games' directories, so each tab sees every save.
// The page's controls list the saves and move them in and out as ordinary .sav files, so they
// travel to and from the desktop game.
import { checkUpload } from './save_upload.js';
import { offerDownload } from './download.js';
import { isPlainName, isSaveName } from './save_names.js';

const savesDirectory = '/saves';
const databaseName = 'kestrom';
const storeName = 'saves';  // file name -> bytes
const channelName = 'kestrom-saves';  // { name, bytes }: a save another tab has stored

function openDatabase() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(databaseName, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(storeName);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// Changes the store; resolves once the change is on disk.
function change(database, work) {
  return new Promise((resolve, reject) => {
    const transaction = database.transaction(storeName, 'readwrite');
    work(transaction.objectStore(storeName));
    transaction.oncomplete = () => resolve();
    transaction.onerror = transaction.onabort = () => reject(transaction.error);
  });
}

// Every save in the database, as [name, bytes], read in one transaction.
function allSaves(database) {
  return new Promise((resolve, reject) => {
    const found = [];
    const transaction = database.transaction(storeName, 'readonly');
    transaction.objectStore(storeName).openCursor().onsuccess = (event) => {
      const cursor = event.target.result;
      if (!cursor) return;
      found.push([cursor.key, cursor.value]);
      cursor.continue();
    };
    transaction.oncomplete = () => resolve(found);
    transaction.onerror = transaction.onabort = () => reject(transaction.error);
  });
}


// The saves of the page, for one game after another. onChange runs whenever the list may have
// changed. Without a database (the browser refuses the page its storage) nothing is kept, and
// every save the game makes fails.
export function createSaves(onChange) {
  const database = openDatabase().catch(() => null);
  const channel = new BroadcastChannel(channelName);
  let FS = null;  // the current game's file system
  // The database read for the next game, and what other tabs stored while it ran (newer than what
  // it read): the first game's is begun at once, while the game's own files are on their way.
  let pending = null;
  const startRead = () => {
    const saves = database.then((opened) => (opened ? allSaves(opened) : [])).catch(() => []);
    pending = { saves, heard: new Map() };
    return pending;
  };
  startRead();

  const put = (name, bytes) => FS.writeFile(`${savesDirectory}/${name}`, bytes);
  const names = () => (FS ? FS.readdir(savesDirectory).filter(isSaveName).sort() : []);
  // Into the database, then to the other tabs; false when the database does not take it.
  const store = async (name, bytes) => {
    const opened = await database;
    if (!opened) return false;
    try {
      await change(opened, (saves) => saves.put(bytes, name));
    } catch {
      return false;
    }
    channel.postMessage({ name, bytes });
    return true;
  };

  channel.onmessage = ({ data: { name, bytes } }) => {
    if (!isPlainName(name)) return;
    pending?.heard.set(name, bytes);
    if (!FS) return;
    put(name, bytes);
    onChange();
  };

  return {
    // Gives the game starting in module its saves directory, as its current directory, filled
    // from the database before the game runs.
    mount(module) {
      FS = module.FS;
      FS.mkdir(savesDirectory);
      FS.chdir(savesDirectory);
      const read = pending ?? startRead();
      module.addRunDependency('saves');
      read.saves
        .then((found) => {
          for (const [name, bytes] of found) if (isPlainName(name) && !read.heard.has(name)) put(name, bytes);
          for (const [name, bytes] of read.heard) put(name, bytes);
        })
        .finally(() => {
          if (pending === read) pending = null;
          module.removeRunDependency('saves');
          onChange();
        });
    },
    // The game's hostStoreFile: the file written stands for target, a save in the saves directory.
    // Once it is stored the list shows it at once: the file is put in place here with the bytes
    // stored, and the game's rename that follows replaces it with the same bytes.
    async storeFile(written, target) {
      const absolute = target.startsWith('/') ? target : `${FS.cwd()}/${target}`;
      const name = absolute.slice(savesDirectory.length + 1);
      if (!absolute.startsWith(`${savesDirectory}/`) || !isPlainName(name)) return false;
      const bytes = FS.readFile(written);
      const stored = await store(name, bytes);
      if (stored) {
        put(name, bytes);
        onChange();
      }
      return stored;
    },
    names,
    read: (name) => FS.readFile(`${savesDirectory}/${name}`),
    // A file from the player's computer, kept as a save; false when the database does not take it.
    async add(name, bytes) {
      if (!(await store(name, bytes))) return false;
      if (FS) put(name, bytes);
      onChange();
      return true;
    },
  };
}

// The list and the buttons that move saves in and out; says: the page's texts for an upload.
export function saveControls({ select, download, upload, picker, note, saves, says }) {
  const refresh = () => {
    const names = saves.names();
    const chosen = select.value;
    select.replaceChildren(...names.map((name) => new Option(name, name, false, name === chosen)));
    select.disabled = download.disabled = names.length === 0;
  };
  download.addEventListener('click', () => {
    if (!select.value) return;
    offerDownload(new Blob([saves.read(select.value)], { type: 'application/octet-stream' }), select.value);
  });
  upload.addEventListener('click', () => picker.click());
  picker.addEventListener('change', async () => {
    const file = picker.files[0];
    picker.value = '';
    if (!file) return;
    const { name, bytes, problem } = await checkUpload(file, says);
    if (problem) {
      note(problem);
      return;
    }
    if (saves.names().includes(name) && !confirm(says.replace(name))) {
      note(says.kept(name));
      return;
    }
    if (!(await saves.add(name, bytes))) {
      note(says.notStored(name));
      return;
    }
    note(says.stored(name));
    select.value = name;
  });
  return refresh;
}
