// SPDX-License-Identifier: GPL-2.0-or-later
// The screen reader's live region: each text the game hands over (what a player has just been
// shown) becomes a line of a polite log, so that a reader says it once, after what it is saying.
// The oldest lines go, so that the region stays short.
const keptLines = 12;

export function createReader(region) {
  return {
    speak(text) {
      const line = document.createElement('p');
      line.textContent = text;
      region.append(line);
      while (region.childElementCount > keptLines) region.firstElementChild.remove();
    },
    // A new game: nothing of the last one is left to read.
    clear() { region.replaceChildren(); },
  };
}
