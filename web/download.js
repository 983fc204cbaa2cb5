// SPDX-License-Identifier: GPL-2.0-or-later
// Hands the player a file the page made, as a download under its name.
export function offerDownload(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}
