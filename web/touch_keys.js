// SPDX-License-Identifier: GPL-2.0-or-later
// The on-screen keys, for a touch screen: a button for each key the game uses, named as the
// game's key table names it ("F2 Save", "0" ... "9", "Backspace", "Enter"), and one that opens
// the device's own keyboard. A press goes in as the key itself would; digits and Backspace
// repeat while held, after the PC keyboard's half-second delay. A click on the cabinet's key
// bar, its last row, presses the key it names there; with the on-screen keys shown it does not,
// as a finger a row off would ask to quit.
const repeatDelayMs = 500;
const repeatEveryMs = 91;  // the PC keyboard's default rate, about 11 a second
const repeating = (key) => /^(\d|Backspace)$/.test(key);

// The key bar's keys and the columns (1-based) each one's name and label cover.
const keyBar = [['F1', 2, 13], ['F2', 14, 27], ['F3', 28, 41], ['F4', 42, 50], ['F10', 51, 61]];
const screenColumns = 80;
const screenRows = 25;

// The key of the key bar at a point of the canvas, or null.
export function keyBarKeyAt(canvas, clientX, clientY) {
  const box = canvas.getBoundingClientRect();
  const column = Math.floor((clientX - box.left) / box.width * screenColumns) + 1;
  const row = Math.floor((clientY - box.top) / box.height * screenRows) + 1;
  if (row !== screenRows) return null;
  return keyBar.find(([, first, last]) => column >= first && column <= last)?.[0] ?? null;
}

// Its place in the landscape panel's grid, where the digits are a keypad.
const gridPlace = (key) => (/^\d$/.test(key) ? `k${key}` : key);

function keyButton(key, label, hiddenName) {
  const button = document.createElement('button');
  button.type = 'button';
  button.dataset.key = key;
  button.style.setProperty('--place', gridPlace(key));
  if (hiddenName) {
    // A glyph shows; the key's name is what a screen reader says.
    button.innerHTML = `<span aria-hidden="true">${label}</span><span class="reader-only">${key}</span>`;
  } else {
    button.innerHTML = label ? `${key}<small> ${label}</small>` : key;
  }
  return button;
}

// Builds the keys into the panel. press(key) sends a key; openKeyboard() focuses the text field.
export function createTouchKeys(panel, { texts, press, openKeyboard }) {
  const keys = [
    ...['F1', 'F2', 'F3', 'F4', 'F10'].map((key) => keyButton(key, texts.keyNames[key])),
    ...['1', '2', '3', '4', '5', '6', '7', '8', '9', '0'].map((key) => keyButton(key)),
    keyButton('Backspace', '⌫', true),
    keyButton('Enter', '↵', true),
  ];
  const keyboard = document.createElement('button');
  keyboard.type = 'button';
  keyboard.id = 'open-keyboard';
  keyboard.style.setProperty('--place', 'keyboard');
  keyboard.innerHTML = `<span aria-hidden="true">⌨</span><span class="reader-only">${texts.keyboard}</span>`;
  panel.replaceChildren(...keys, keyboard);

  let timer = 0;
  let releasedAt = -Infinity;  // a pointer's click follows its release: the key went in already
  let released = null;
  const stop = () => { clearTimeout(timer); timer = 0; };
  for (const button of keys) {
    const { key } = button.dataset;
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();  // no focus, no text selection, no emulated mouse
      press(key);
      if (!repeating(key)) return;
      const again = () => { press(key); timer = setTimeout(again, repeatEveryMs); };
      stop();
      timer = setTimeout(again, repeatDelayMs);
    });
    for (const end of ['pointercancel', 'pointerleave']) button.addEventListener(end, stop);
    button.addEventListener('pointerup', () => { stop(); released = button; releasedAt = performance.now(); });
    // Enter or Space on the focused button, or a screen reader's activation.
    button.addEventListener('click', () => {
      if (released === button && performance.now() - releasedAt < 500) return;
      press(key);
    });
  }
  keyboard.addEventListener('click', () => openKeyboard());
  panel.addEventListener('contextmenu', (event) => event.preventDefault());  // a long press is a held key
}

// Whether the page shows the on-screen keys: a coarse pointer, or a touch screen on which no
// hardware key has been pressed yet. onChange(shown) when that changes.
export function watchForTouch(onChange) {
  const coarse = matchMedia('(pointer: coarse)');
  let keySeen = false;
  let shown = null;
  const decide = () => {
    const now = coarse.matches || (navigator.maxTouchPoints > 0 && !keySeen);
    if (now !== shown) onChange(shown = now);
  };
  coarse.addEventListener('change', decide);
  document.addEventListener('keydown', (event) => {
    if (event.isTrusted && event.keyCode !== 229 && !event.isComposing) { keySeen = true; decide(); }
  }, { capture: true });
  decide();
}
