// How far a piece drawn at a fixed size is scaled down to fit the space it is shown in (FitDesk),
// and how the pointer's and the drawn boxes' positions, which are in the window's pixels, become
// an element's own pixels whatever scale it is drawn at (for code that places things inside a
// scaled piece).

export interface Size {
  width: number;
  height: number;
}

/**
 * The scale at which a piece of `piece` size fits `room` whole: the smaller of the two ratios,
 * never above 1 (a piece is never drawn larger than designed); 1 when either size is unknown
 * (zero, as before layout).
 */
export function fitScale(room: Size, piece: Size): number {
  if (piece.width <= 0 || piece.height <= 0 || room.width <= 0 || room.height <= 0) return 1;
  return Math.min(1, room.width / piece.width, room.height / piece.height);
}

/** A box in an element's own CSS pixels, from its top left corner. */
export interface LocalBox {
  top: number;
  left: number;
  width: number;
  height: number;
}

export interface LocalFrame {
  /** The scale the element is drawn at (its drawn width over its layout width; 1 unknown). */
  scale: number;
  /** A window x (a pointer's clientX, a drawn box's left) in the element's own pixels. */
  x(clientX: number): number;
  /** A window y in the element's own pixels. */
  y(clientY: number): number;
  /** A drawn box (getBoundingClientRect) in the element's own pixels. */
  box(rect: DOMRect): LocalBox;
}

/** The element's own coordinates, as it is drawn now. */
export function localFrame(element: HTMLElement): LocalFrame {
  const origin = element.getBoundingClientRect();
  const layout = element.offsetWidth;
  const scale = layout > 0 && origin.width > 0 ? origin.width / layout : 1;
  const x = (clientX: number) => (clientX - origin.left) / scale;
  const y = (clientY: number) => (clientY - origin.top) / scale;
  return {
    scale,
    x,
    y,
    box: (rect) => ({ top: y(rect.top), left: x(rect.left), width: rect.width / scale, height: rect.height / scale }),
  };
}

/** The nearest element from `element` outwards (itself included) that scrolls vertically. */
export function scrollingArea(element: HTMLElement | null): HTMLElement | null {
  for (let node = element; node; node = node.parentElement) {
    const overflow = getComputedStyle(node).overflowY;
    if (overflow === "auto" || overflow === "scroll") return node;
  }
  return null;
}
