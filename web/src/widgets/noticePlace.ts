// Where the notice line goes: at the foot of the window, centred, but never over the controls the
// writer presses next (the page's back and forward buttons, the timer picker's options) and never
// past the window's edges. In the band the notice takes, the controls block their stretch of the
// width; the notice takes the free stretch it fits in (narrower and wrapped when it must), and when
// none is wide enough it rises above those controls.

/** A stretch of the window's width, in CSS pixels. */
export interface Span {
  left: number;
  right: number;
}

/** Room kept between the notice and the window's edges or a control. */
export const NOTICE_MARGIN = 12;
/** The widest a notice is drawn. */
export const NOTICE_MAX_WIDTH = 640;
/** Narrower than this a notice would be hard to read: it rises instead. */
export const NOTICE_MIN_WIDTH = 240;

/**
 * The notice's left edge and its largest width in a window `windowWidth` wide, for a notice
 * `width` wide (as drawn at its largest width), with the controls in its band at `blocked`; null
 * when no free stretch is wide enough. Centred in the window when that is free, else as near the
 * centre as the widest free stretch allows.
 */
export function noticeSpan(windowWidth: number, width: number, blocked: readonly Span[]): { left: number; maxWidth: number } | null {
  const cap = Math.max(0, Math.min(NOTICE_MAX_WIDTH, windowWidth - 2 * NOTICE_MARGIN));
  const free: Span[] = [];
  let from = NOTICE_MARGIN;
  const sorted = [...blocked].sort((a, b) => a.left - b.left);
  for (const span of sorted) {
    const to = span.left - NOTICE_MARGIN;
    if (to > from) free.push({ left: from, right: to });
    from = Math.max(from, span.right + NOTICE_MARGIN);
  }
  if (windowWidth - NOTICE_MARGIN > from) free.push({ left: from, right: windowWidth - NOTICE_MARGIN });

  const wanted = Math.min(width, cap);
  const centred = (windowWidth - wanted) / 2;
  if (free.some((span) => span.left <= centred && centred + wanted <= span.right)) return { left: centred, maxWidth: cap };

  const widest = free.reduce<Span | null>((best, span) => (!best || span.right - span.left > best.right - best.left ? span : best), null);
  if (!widest) return null;
  const room = Math.min(cap, widest.right - widest.left);
  if (room < Math.min(NOTICE_MIN_WIDTH, wanted)) return null;
  const drawn = Math.min(wanted, room);
  const left = Math.min(Math.max((windowWidth - drawn) / 2, widest.left), widest.right - drawn);
  return { left, maxWidth: room };
}

/** A box on the page, in CSS pixels from the window's top left (a `DOMRect` is one). */
export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** What the notice's place is worked out from, as measured on the page. */
export interface NoticeScene {
  /** The window's inner size. */
  window: { width: number; height: number };
  /** The notice at its style sheet's place: at the foot, centred, at its largest width. */
  notice: Box;
  /** The controls the writer can press, the notice's own left out. */
  controls: readonly Box[];
}

/**
 * Where the notice goes: its left edge and largest width, and `bottom` (its distance from the
 * window's foot) when it rose above controls; or, when every place it could take covers controls
 * or runs past the window's top, the `room` it asks to be kept free at the window's foot, where it
 * stays.
 */
export type NoticePlace = { left: number; maxWidth: number; bottom?: number } | { room: number };

/**
 * The notice's place (see the top of this file): in its band at the foot when a stretch there is
 * free; else above the highest control in that band, when a stretch is free in its band there and
 * it stays below the window's top margin.
 */
export function noticePlace({ window, notice, controls }: NoticeScene): NoticePlace {
  const height = notice.bottom - notice.top;
  let top = notice.top;
  let bottom: number | undefined;
  for (let attempt = 0; attempt < 2; attempt += 1) {
    const bandTop = top - NOTICE_MARGIN;
    const bandBottom = top + height + NOTICE_MARGIN;
    const blocked = controls.filter((box) => box.bottom > bandTop && box.top < bandBottom);
    const span = noticeSpan(window.width, notice.right - notice.left, blocked);
    if (span) return bottom === undefined ? span : { ...span, bottom };
    const highest = Math.min(...blocked.map((box) => box.top));
    top = highest - NOTICE_MARGIN - height;
    if (blocked.length === 0 || top < NOTICE_MARGIN) break;
    bottom = window.height - highest + NOTICE_MARGIN;
  }
  return { room: Math.ceil(window.height - notice.top + NOTICE_MARGIN) };
}

// What the writer presses: the notice keeps clear of these. (Text areas and notes are written in,
// not pressed, and may fill a page; they are left out.)
const CONTROLS = "button, a[href], input, select, [role=button], [role=radio], [role=tab], [role=option], [role=menuitem]";

function shown(element: Element): boolean {
  const check = (element as Element & { checkVisibility?: (options: object) => boolean }).checkVisibility;
  return check ? check.call(element, { visibilityProperty: true, opacityProperty: true }) : true;
}

/** The boxes of the controls that show in the window, outside `notice`. */
export function controlBoxes(notice: HTMLElement): DOMRect[] {
  const boxes: DOMRect[] = [];
  const windowHeight = notice.ownerDocument.documentElement.clientHeight;
  for (const control of notice.ownerDocument.querySelectorAll(CONTROLS)) {
    if (notice.contains(control)) continue;
    const box = control.getBoundingClientRect();
    if (box.width > 0 && box.height > 0 && box.bottom > 0 && box.top < windowHeight && shown(control)) boxes.push(box);
  }
  return boxes;
}

/**
 * Places the notice element (`noticePlace`, measured from its style sheet's place). Answers the
 * room (CSS pixels) it asks to be kept free at the window's foot when every place it could take
 * covers controls (it then stays there, and the focus window grows by that room); else 0.
 */
export function placeNotice(notice: HTMLElement): number {
  const style = notice.style;
  style.left = "";
  style.bottom = "";
  style.maxWidth = "";
  style.transform = "";
  const page = notice.ownerDocument.documentElement;
  const place = noticePlace({
    window: { width: page.clientWidth, height: page.clientHeight },
    notice: notice.getBoundingClientRect(),
    controls: controlBoxes(notice),
  });
  if ("room" in place) return place.room;
  style.left = `${place.left}px`;
  style.transform = "none";
  style.maxWidth = `${place.maxWidth}px`;
  if (place.bottom !== undefined) style.bottom = `${place.bottom}px`;
  return 0;
}
