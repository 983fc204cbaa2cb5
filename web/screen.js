// SPDX-License-Identifier: GPL-2.0-or-later
// The canvas: each frame the game's host hands over (720 x 400 RGBA) is put on it as it is, and
// the canvas is shown at the largest whole-number scale of device pixels that fits, so every
// pixel of the text mode stays a crisp square; the rest of the page is the letterbox.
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
    present(pixels, width, height) {
      if (!image || image.width !== width || image.height !== height) image = context.createImageData(width, height);
      image.data.set(pixels);
      context.putImageData(image, 0, 0);
    },
  };
}
