// The pointer side of moving something in the notes by its grip (a block of a note, a card
// note's toggle): the window's pointer and Escape listeners while the drag runs, and the scrolling
// area scrolling while the pointer stays near its top or bottom edge. What is dragged and where it
// would land is the caller's.

import { localFrame, type LocalBox } from "../widgets/fitScale";

/** A rectangle relative to a container, in the container's own CSS pixels. */
export type Box = LocalBox;

/** A point of the pointer in the window, in CSS pixels. */
export interface Pointer {
  x: number;
  y: number;
}

/** The box of `element` relative to `container`, in the container's own pixels (the notebook may be drawn scaled). */
export function boxWithin(element: Element, container: HTMLElement): Box {
  return localFrame(container).box(element.getBoundingClientRect());
}

export { scrollingArea } from "../widgets/fitScale";

// How near the scrolling area's edge the pointer scrolls it, and how far a frame scrolls.
const SCROLL_BAND_PX = 48;
const SCROLL_STEP_PX = 12;

export interface PointerDragEvents {
  /** The pointer moved, or the area scrolled under it: where the drag would land may have changed. */
  onMove(pointer: Pointer): void;
  /** The drag is over: released (true), or given up with Escape or a cancelled pointer (false). */
  onEnd(commit: boolean): void;
}

/**
 * Follows the pointer from a grip pressed until it is released, scrolling `scroller` (when there
 * is one) each frame while the pointer is within its edge band. Escape gives the drag up and goes
 * no further. Returns a function that stops following without calling `onEnd` (the drag's owner
 * went away); it may be called at any time, also after the end.
 */
export function followPointerDrag(scroller: HTMLElement | null, events: PointerDragEvents): () => void {
  let pointer: Pointer | null = null;
  let frame = 0;
  let following = true;

  const tick = () => {
    frame = requestAnimationFrame(tick);
    if (!scroller || !pointer) return;
    const area = scroller.getBoundingClientRect();
    if (pointer.y < area.top + SCROLL_BAND_PX) scroller.scrollTop -= SCROLL_STEP_PX;
    else if (pointer.y > area.bottom - SCROLL_BAND_PX) scroller.scrollTop += SCROLL_STEP_PX;
    else return;
    events.onMove(pointer);
  };
  const onPointerMove = (move: PointerEvent) => {
    pointer = { x: move.clientX, y: move.clientY };
    events.onMove(pointer);
  };
  const stop = () => {
    if (!following) return;
    following = false;
    cancelAnimationFrame(frame);
    window.removeEventListener("pointermove", onPointerMove);
    window.removeEventListener("pointerup", onPointerUp);
    window.removeEventListener("pointercancel", onPointerCancel);
    window.removeEventListener("keydown", onKeyDown, true);
  };
  const end = (commit: boolean) => {
    stop();
    events.onEnd(commit);
  };
  const onPointerUp = () => end(true);
  const onPointerCancel = () => end(false);
  const onKeyDown = (key: KeyboardEvent) => {
    if (key.key !== "Escape") return;
    key.preventDefault();
    key.stopImmediatePropagation();
    end(false);
  };

  frame = requestAnimationFrame(tick);
  window.addEventListener("pointermove", onPointerMove);
  window.addEventListener("pointerup", onPointerUp);
  window.addEventListener("pointercancel", onPointerCancel);
  window.addEventListener("keydown", onKeyDown, true);
  return stop;
}
