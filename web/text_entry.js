// SPDX-License-Identifier: GPL-2.0-or-later
// Typing through a text field: the device's own keyboard on a phone, an input method or a paste
// on the desktop. Each character typed, composed or pasted reaches the game as that character,
// its case kept (the key path's rule decides which it takes, Cyrillic included); Backspace and
// Enter as those keys. A word still being composed is typed before an on-screen key acts. The field keeps one blank of its own, so that a phone's Backspace always has something to
// delete (Android's keyboards report it only as an edit, with key code 229).
const keptText = ' ';
const pasteLimit = 16;  // the longest prompt, the player's name

export function createTextEntry(field, { typeCharacter, pressKey, sendKeyEvent }) {
  const reset = () => { field.value = keptText; field.setSelectionRange(1, 1); };
  const type = (text) => { for (const character of text) typeCharacter(character); };

  field.addEventListener('beforeinput', (event) => {
    switch (event.inputType) {
    case 'insertText':
      if (event.data) type(event.data);
      break;
    case 'deleteContentBackward':
      pressKey('Backspace');
      break;
    case 'insertLineBreak':
    case 'insertParagraph':
      pressKey('Enter');
      break;
    case 'insertFromPaste':
    case 'insertFromDrop':
      return;  // the paste event types what fits
    default:
      if (event.inputType.startsWith('insertComposition') || event.isComposing) return;  // composed at its end
    }
    event.preventDefault();
    reset();
  });
  // The word being composed, and one typed before its composition ended (an on-screen key
  // committed it): its end then types nothing more.
  let composing = null;
  let committed = null;
  field.addEventListener('compositionstart', () => { composing = ''; committed = null; });
  field.addEventListener('compositionupdate', (event) => { composing = event.data ?? ''; });
  field.addEventListener('compositionend', (event) => {
    if (committed === null) type(event.data ?? '');
    composing = committed = null;
    reset();
  });
  // A composition the browser cannot cancel leaves text in the field: it is typed at its end.
  field.addEventListener('input', (event) => { if (!event.isComposing && field.value !== keptText) reset(); });
  field.addEventListener('paste', (event) => {
    event.preventDefault();
    const text = event.clipboardData?.getData('text/plain') ?? '';
    type([...text.split(/\r\n|\r|\n/)[0]].slice(0, pasteLimit).join(''));
  });
  // The keys that type no character (Enter, Backspace, Esc, F1 ...) and Ctrl-C go to the game as
  // keys; characters come in as input, and a key of an input method (229) is the method's.
  field.addEventListener('keydown', (event) => {
    if (event.isComposing || event.keyCode === 229 || event.key === 'Tab') return;
    const character = [...event.key].length === 1;
    if (character && !event.ctrlKey && !event.metaKey && !event.altKey) return;
    if (character && (event.ctrlKey || event.metaKey) && /^[vx]$/i.test(event.key)) return;  // paste
    sendKeyEvent(event);
  });
  field.addEventListener('focus', reset);
  reset();

  return {
    // Types the word being composed now, and ends its composition (a new value of the field
    // ends it in the browser and on the device's keyboard).
    commitComposition() {
      if (composing === null) return;
      committed = composing;
      composing = null;
      type(committed);
      reset();
    },
    // The field takes the keys: on a phone its keyboard opens.
    open() { field.focus({ preventScroll: true }); },
    close() { if (document.activeElement === field) field.blur(); },
  };
}
