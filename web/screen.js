// SPDX-License-Identifier: GPL-2.0-or-later
// The canvas: of each frame the game's host hands over (720 x 400 RGBA), the rectangles that
// changed are put on it (the rest stands as drawn before); the page's layout (layout.js) decides
// its size on the page.
export function createScreen(canvas) {
  // Desynchronized: the browser puts a change on the screen without a frame of its compositor
  // for it, which halves what a blink phase costs the browser's processes.
  const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
  let image = null;

  return {
    // changed: [x, y, width, height] rectangles; the first frame covers the whole canvas.
    present(pixels, width, height, changed) {
      if (!image || image.width !== width || image.height !== height) image = context.createImageData(width, height);
      for (const [x, y, w, h] of changed) {
        for (let row = y; row < y + h; ++row) {
          const start = (row * width + x) * 4;
          image.data.set(pixels.subarray(start, start + w * 4), start);
        }
        context.putImageData(image, 0, 0, x, y, w, h);
      }
    },
  };
}
