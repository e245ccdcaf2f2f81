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

// What the writer presses: the notice keeps clear of these. (Text areas and notes are written in,
// not pressed, and may fill a page; they are left out.)
const CONTROLS = "button, a[href], input, select, [role=button], [role=radio], [role=tab], [role=option], [role=menuitem]";

function shown(element: Element, box: DOMRect): boolean {
  if (box.width <= 0 || box.height <= 0) return false;
  const check = (element as Element & { checkVisibility?: (options: object) => boolean }).checkVisibility;
  return check ? check.call(element, { visibilityProperty: true, opacityProperty: true }) : true;
}

/** The boxes of the controls whose height overlaps the band from `top` to `bottom`. */
function controlsInBand(notice: HTMLElement, top: number, bottom: number): DOMRect[] {
  const boxes: DOMRect[] = [];
  for (const control of notice.ownerDocument.querySelectorAll(CONTROLS)) {
    if (notice.contains(control)) continue;
    const box = control.getBoundingClientRect();
    if (box.bottom > top && box.top < bottom && shown(control, box)) boxes.push(box);
  }
  return boxes;
}

/**
 * The room a notice asks to be kept free at the foot of the window when it finds no free place
 * (the focus window, all controls, grows by it): a custom property of the document element.
 */
export const NOTICE_ROOM = "--notice-room";

/**
 * Places the notice element (see the top of this file); its style sheet's place is the start.
 * False when every place it could take covers controls: it then stays at the foot of the window
 * and asks for room there (`NOTICE_ROOM`).
 */
export function placeNotice(notice: HTMLElement): boolean {
  const style = notice.style;
  style.left = "";
  style.bottom = "";
  style.maxWidth = "";
  style.transform = "";
  const page = notice.ownerDocument.documentElement;
  const windowWidth = page.clientWidth;
  for (let attempt = 0; attempt < 2; attempt += 1) {
    const box = notice.getBoundingClientRect();
    const blocked = controlsInBand(notice, box.top - NOTICE_MARGIN, box.bottom + NOTICE_MARGIN);
    const span = noticeSpan(windowWidth, box.width, blocked);
    if (span) {
      style.left = `${span.left}px`;
      style.transform = "none";
      style.maxWidth = `${span.maxWidth}px`;
      return true;
    }
    // No stretch is free: above the highest of those controls, when it fits in the window there.
    const top = Math.min(...blocked.map((control) => control.top));
    if (top - NOTICE_MARGIN - box.height < NOTICE_MARGIN) break;
    style.bottom = `${page.clientHeight - top + NOTICE_MARGIN}px`;
  }
  style.bottom = "";
  const bottom = page.clientHeight - notice.getBoundingClientRect().top + NOTICE_MARGIN;
  page.style.setProperty(NOTICE_ROOM, `${Math.ceil(bottom)}px`);
  return false;
}

/** The notice went: the room it asked for is given back. */
export function releaseNoticeRoom(notice: HTMLElement): void {
  notice.ownerDocument.documentElement.style.removeProperty(NOTICE_ROOM);
}
