// SPDX-License-Identifier: GPL-2.0-or-later
// Where the cabinet goes and how large. With a keyboard the page stays as it always was: the
// cabinet at the largest whole-number scale of device pixels that fits the room above the
// controls. With the on-screen keys the page is laid out for the screen it has: in portrait the
// cabinet spans the width with the keys below, in landscape it takes the height with the keys
// beside. There, and wherever even scale 1 does not fit, a whole-number scale is taken when it
// fills at least 90 % of the room, else the largest scale that fits, drawn nearest-neighbour.
// Either way the canvas starts on a whole device pixel, and a change of the device pixel ratio
// (a zoom, a move to another screen) fits it again.
const wholeScaleShare = 0.9;

// The scale, in device pixels per pixel of the text mode, for a room of this many device pixels.
export function chooseScale(room, { preferWhole }) {
  const whole = Math.floor(room);
  if (whole >= 1 && (preferWhole || whole >= wholeScaleShare * room)) return whole;
  return room;
}

export function createLayout({ canvas, room, page }) {
  let touch = false;

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    page.classList.toggle('touch', touch);
    page.classList.toggle('landscape', touch && window.innerWidth > window.innerHeight);
    const box = room.getBoundingClientRect();
    const fits = Math.min(box.width * ratio / canvas.width, box.height * ratio / canvas.height);
    const scale = chooseScale(fits, { preferWhole: !touch });
    const width = Math.floor(canvas.width * scale) / ratio;
    const height = Math.floor(canvas.height * scale) / ratio;
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    // Centred in the room, on a whole device pixel: the room's own offset is rounded too.
    const left = Math.round(((box.width - width) / 2 + box.left) * ratio) / ratio - box.left;
    const top = Math.round(((box.height - height) / 2 + box.top) * ratio) / ratio - box.top;
    canvas.style.left = `${left}px`;
    canvas.style.top = `${top}px`;
  }

  // A media query matches one device pixel ratio: a new one is asked after each change.
  function watchRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => { fit(); watchRatio(); }, { once: true });
  }

  window.addEventListener('resize', fit);
  watchRatio();
  fit();
  return {
    fit,
    // The on-screen keys shown or gone: the room changed.
    useTouchLayout(on) {
      touch = on;
      fit();
    },
  };
}
