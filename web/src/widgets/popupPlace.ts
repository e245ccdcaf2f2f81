// Where a pop-up drawn fixed to the window (a card's menu, the notes' slash menu) goes beside the
// element it belongs to: on its own side of it where there is room, else on the other side, and
// always inside the room pop-ups have, the window below the top bar. On a short window (a
// laptop's) a menu near the top or bottom of the page is then neither cut off nor drawn over the
// top bar.

export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export interface PopupSize {
  width: number;
  height: number;
}

export interface PopupSide {
  /** The side of the anchor the pop-up goes to when there is room. */
  side: "above" | "below";
  /** Which edges of the pop-up and the anchor line up. */
  align: "left" | "right";
  /** Space between the anchor and the pop-up. */
  gap: number;
}

/** The pop-up's top left corner, in window pixels. */
export function popupPlace(anchor: Box, size: PopupSize, room: Box, { side, align, gap }: PopupSide): { left: number; top: number } {
  const above = anchor.top - gap - size.height;
  const below = anchor.bottom + gap;
  const fitsAbove = above >= room.top;
  const fitsBelow = below + size.height <= room.bottom;
  let top: number;
  if (side === "above" ? fitsAbove || !fitsBelow : !fitsBelow && fitsAbove) top = above;
  else top = below;
  // Fitting on neither side: as much of it as can be shown, from its top.
  if (!fitsAbove && !fitsBelow) top = Math.max(room.top, Math.min(top, room.bottom - size.height));
  const wanted = align === "left" ? anchor.left : anchor.right - size.width;
  const left = Math.max(room.left, Math.min(wanted, room.right - size.width));
  return { left, top };
}

/** The room pop-ups have: the window below the top bar (the whole window where none shows). */
export function popupRoom(): Box {
  const bar = document.querySelector(".topbar");
  return { left: 0, top: bar ? bar.getBoundingClientRect().bottom : 0, right: window.innerWidth, bottom: window.innerHeight };
}
