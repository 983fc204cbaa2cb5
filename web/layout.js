// SPDX-License-Identifier: GPL-2.0-or-later
// Where the cabinet goes and how large. With a keyboard the page stays as it always was: the
// cabinet at the largest whole-number scale of device pixels that fits the room above the
// controls. With the on-screen keys the page is laid out for the screen it has: in portrait the
// cabinet spans the width with the keys below, in landscape it takes the height with the keys
// beside. There, and wherever even scale 1 does not fit, a whole-number scale is taken when it
// fills at least 90 % of the room, else the largest scale that fits: nearest-neighbour from one
// device pixel a pixel of the text mode up, smooth below it, where nearest-neighbour would drop
// whole rows of the font. With the on-screen keys, or below that scale, the page shows the purse,
// the stake and the result in large text under the cabinet. Either way the canvas starts on a
// whole device pixel, and a change of the device pixel ratio (a zoom, a move to another screen)
// fits it again. The text field the device's keyboard types into lies over the rows typed into.
const wholeScaleShare = 0.9;
const screenColumns = 80;
const screenRows = 25;
// The cells the text field covers: the message box's message line to its name line.
const typedRows = { column: 31, width: 30, row: 17, height: 3 };

// The scale, in device pixels per pixel of the text mode, for a room of this many device pixels.
export function chooseScale(room, { preferWhole }) {
  const whole = Math.floor(room);
  if (whole >= 1 && (preferWhole || whole >= wholeScaleShare * room)) return whole;
  return room;
}

export function createLayout({ canvas, room, page, field }) {
  let touch = false;

  // Sizes the canvas for the room; its scale.
  function place(ratio) {
    const box = room.getBoundingClientRect();
    const fits = Math.min(box.width * ratio / canvas.width, box.height * ratio / canvas.height);
    const scale = chooseScale(fits, { preferWhole: !touch });
    const width = Math.floor(canvas.width * scale) / ratio;
    const height = Math.floor(canvas.height * scale) / ratio;
    // Centred in the room, on a whole device pixel: the room's own offset is rounded too.
    const left = Math.round(((box.width - width) / 2 + box.left) * ratio) / ratio - box.left;
    const top = Math.round(((box.height - height) / 2 + box.top) * ratio) / ratio - box.top;
    Object.assign(canvas.style, { width: `${width}px`, height: `${height}px`, left: `${left}px`, top: `${top}px` });
    const cell = { width: width / screenColumns, height: height / screenRows };
    Object.assign(field.style, {
      left: `${left + (typedRows.column - 1) * cell.width}px`, top: `${top + (typedRows.row - 1) * cell.height}px`,
      width: `${typedRows.width * cell.width}px`, height: `${typedRows.height * cell.height}px`,
    });
    return scale;
  }

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    page.classList.toggle('touch', touch);
    page.classList.toggle('landscape', touch && window.innerWidth > window.innerHeight);
    let scale = place(ratio);
    // The large line takes room from the cabinet, which then shrinks further: no going back and forth.
    const glance = touch || scale < 1;
    if (glance !== page.classList.contains('glance')) {
      page.classList.toggle('glance', glance);
      scale = place(ratio);
    }
    canvas.classList.toggle('smooth', scale < 1);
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
    isTouch: () => touch,
  };
}
