// SPDX-License-Identifier: GPL-2.0-or-later
// Typing through a text field: the device's own keyboard on a phone, an input method or a paste
// on the desktop. Each character typed, composed or pasted reaches the game as a typed character
// (the key path's rule decides which it takes, Cyrillic included); Backspace and Enter as those
// keys. The field keeps one blank of its own, so that a phone's Backspace always has something to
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
  field.addEventListener('compositionend', (event) => {
    type(event.data ?? '');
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
    // The field takes the keys: on a phone its keyboard opens.
    open() { field.focus({ preventScroll: true }); },
    close() { if (document.activeElement === field) field.blur(); },
  };
}
