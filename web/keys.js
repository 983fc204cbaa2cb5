// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard: key events of the whole page go to the game, except while a control of the page
// (the saved-games list, a button, the text field, which passes on its own) has the focus, Tab
// and Shift-Tab, which move the focus between the page's controls (the game uses no Tab), and
// Ctrl-C while text is selected on the page, which copies it as anywhere in a browser.
// Auto-repeated keys repeat, as on the PC.
const copiesSelection = (event) => event.ctrlKey && event.code === 'KeyC' && document.getSelection()?.toString() !== '';
const movesFocus = (event) => event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey;

export function listenForKeys(onKey) {
  document.addEventListener('keydown', (event) => {
    if (event.isComposing || event.target.closest?.('select, button, input') || copiesSelection(event) || movesFocus(event)) return;
    onKey(event);
  });
}

export const isModifierOnly = (event) => ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock'].includes(event.key);
