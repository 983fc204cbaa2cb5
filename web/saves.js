// Saved games in the browser: the game's current directory is an IndexedDB file system, filled
// from the database before the game starts and written back whenever the game closes, renames
// or deletes a file there, so a save outlives the page. The page's controls list the saves and
// move them in and out as ordinary .sav files, so they travel to and from the desktop game.
export const savesDirectory = '/saves';
const largestUpload = 64 * 1024;  // a saved game is 71 bytes; anything far larger is not one

export function mountSaves(module, onChange) {
  const { FS } = module;
  FS.mkdir(savesDirectory);
  FS.mount(FS.filesystems.IDBFS, {}, savesDirectory);
  FS.chdir(savesDirectory);

  let syncing = false;
  let again = false;
  const writeThrough = () => {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, () => {
      syncing = false;
      onChange();
      if (again) { again = false; writeThrough(); }
    });
  };
  // Only the saves directory is in the database; a relative path is from the current directory.
  const absolute = (path) => (path.startsWith('/') ? path : `${FS.cwd()}/${path}`);
  const changes = {
    close: (stream) => (stream.flags & 3) !== 0 && stream.path,  // written, not only read
    rename: (from, to) => to,
    unlink: (path) => path,
  };
  for (const [name, changed] of Object.entries(changes)) {
    const original = FS[name];
    FS[name] = function (...args) {
      const path = changed(...args);
      const result = original.apply(this, args);
      if (typeof path === 'string' && absolute(path).startsWith(`${savesDirectory}/`)) writeThrough();
      return result;
    };
  }

  module.addRunDependency('saves');
  FS.syncfs(true, () => {
    module.removeRunDependency('saves');
    onChange();
  });
  return { FS, writeThrough };
}

export function listSaves(FS) {
  return FS.readdir(savesDirectory).filter((name) => name.toLowerCase().endsWith('.sav')).sort();
}

// The name a file from the player's computer gets in the saves: its own name when that is a plain
// "NAME.sav", else null (no paths, no hidden files, nothing the game could not have written).
export function uploadName(fileName) {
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
    files.FS.writeFile(`${savesDirectory}/${name}`, new Uint8Array(await file.arrayBuffer()));
    files.writeThrough();
    note(`${name} is in the saves: F3 loads it.`);
    select.value = name;
  });
  return refresh;
}
