// SPDX-License-Identifier: GPL-2.0-or-later
// The canvas: of each frame the game's host hands over (720 x 400 RGBA), the rectangles that
// changed are put on it (the rest stands as drawn before), and the canvas is shown at the largest
// whole-number scale of device pixels that fits, so every pixel of the text mode stays a crisp
// square; the rest of the page is the letterbox.
export function createScreen(canvas, container) {
  const context = canvas.getContext('2d', { alpha: false });
  let image = null;

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min(container.clientWidth * ratio / canvas.width, container.clientHeight * ratio / canvas.height);
    const scale = Math.max(1, Math.floor(room));
    canvas.style.width = `${canvas.width * scale / ratio}px`;
    canvas.style.height = `${canvas.height * scale / ratio}px`;
  }
  window.addEventListener('resize', fit);
  fit();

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
