// SPDX-License-Identifier: GPL-2.0-or-later
// Saved games in the browser: the game's current directory holds them, filled from the page's
// IndexedDB database before the game starts. Each file the game finishes there (written and
// closed, or renamed into place, as the game's saves are) is put into the database at once, and
// one it deletes is deleted there: file by file, so that another tab's saves are never touched.
// The page's controls list the saves and move them in and out as ordinary .sav files, so they
// travel to and from the desktop game.
const savesDirectory = '/saves';
const largestUpload = 64 * 1024;  // a saved game is 71 bytes; anything far larger is not one
const databaseName = 'kestrom';
const storeName = 'saves';  // file name -> bytes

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

export function mountSaves(module, onChange) {
  const { FS } = module;
  FS.mkdir(savesDirectory);
  FS.chdir(savesDirectory);
  let database = null;  // none: the saves last as long as the page (no IndexedDB, say)

  // The name of a file directly in the saves directory (a relative path is from there), else null;
  // hidden files (the game's files being written) are not saves yet.
  const saveName = (path) => {
    const absolute = path.startsWith('/') ? path : `${FS.cwd()}/${path}`;
    const name = absolute.slice(savesDirectory.length + 1);
    return absolute.startsWith(`${savesDirectory}/`) && name !== '' && !name.includes('/') && !name.startsWith('.') ? name : null;
  };
  const keep = (name) => {
    if (name === null) return;
    const bytes = FS.readFile(`${savesDirectory}/${name}`);
    database && change(database, (store) => store.put(bytes, name)).then(onChange, onChange);
    onChange();
  };
  const forget = (name) => {
    if (name === null) return;
    database && change(database, (store) => store.delete(name)).then(onChange, onChange);
    onChange();
  };
  const after = (name, act) => {
    const original = FS[name];
    FS[name] = function (...args) {
      const result = original.apply(this, args);
      act(...args);
      return result;
    };
  };
  after('close', (stream) => { if ((stream.flags & 3) !== 0 && stream.path) keep(saveName(stream.path)); });  // written
  after('rename', (from, to) => { forget(saveName(from)); keep(saveName(to)); });
  after('unlink', (path) => forget(saveName(path)));

  module.addRunDependency('saves');
  openDatabase()
    .then(async (opened) => {
      for (const [name, bytes] of await allSaves(opened)) {
        if (typeof name === 'string' && saveName(name) === name) FS.writeFile(`${savesDirectory}/${name}`, bytes);
      }
      database = opened;
    })
    .catch(() => {})
    .finally(() => {
      module.removeRunDependency('saves');
      onChange();
    });
  return { FS };
}

function listSaves(FS) {
  return FS.readdir(savesDirectory).filter((name) => name.toLowerCase().endsWith('.sav')).sort();
}

// The name a file from the player's computer gets in the saves: its own name when that is a plain
// "NAME.sav", else null (no paths, no hidden files, nothing the game could not have written).
function uploadName(fileName) {
  const name = fileName.normalize('NFC');
  if (!/^[^/\\\x00-\x1f.][^/\\\x00-\x1f]*\.sav$/i.test(name) || new TextEncoder().encode(name).length > 200) return null;
  return name.replace(/\.sav$/i, '.sav');
}

export function saveControls({ select, download, upload, picker, note, currentFiles }) {
  const refresh = () => {
    const files = currentFiles();
    const names = files ? listSaves(files.FS) : [];
    const chosen = select.value;
    select.replaceChildren(...names.map((name) => new Option(name, name, false, name === chosen)));
    select.disabled = download.disabled = names.length === 0;
  };
  download.addEventListener('click', () => {
    const files = currentFiles();
    if (!files || !select.value) return;
    const bytes = files.FS.readFile(`${savesDirectory}/${select.value}`);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = select.value;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  });
  upload.addEventListener('click', () => picker.click());
  picker.addEventListener('change', async () => {
    const file = picker.files[0];
    picker.value = '';
    const files = currentFiles();
    if (!file || !files) return;
    const name = uploadName(file.name);
    if (!name || file.size > largestUpload) {
      note(`${file.name} is not a saved game (NAME.sav).`);
      return;
    }
    files.FS.writeFile(`${savesDirectory}/${name}`, new Uint8Array(await file.arrayBuffer()));  // kept as it closes
    note(`${name} is in the saves: F3 loads it.`);
    select.value = name;
  });
  return refresh;
}
