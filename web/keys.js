// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard: key events of the whole page go to the game, except while a control of the page
// (the saved-games list, a button) has the focus. Auto-repeated keys repeat, as on the PC.
export function listenForKeys(onKey) {
  document.addEventListener('keydown', (event) => {
    if (event.isComposing || event.target.closest?.('select, button, input')) return;
    onKey(event);
  });
}

export const isModifierOnly = (event) => ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock'].includes(event.key);
