import { afterEach, expect, test } from "vitest";
import { noticePlace, noticeSpan, placeNotice, type Box } from "./noticePlace";

// Window 1366 wide: the page's back button at 276–358 and its forward button at 904–1087, as the
// open notebook draws them on a laptop; the focus window 380 wide with its picker's options.
test.each([
  ["a short notice between the buttons stays centred", 1366, 380, [{ left: 276, right: 358 }, { left: 904, right: 1087 }], { left: 493, maxWidth: 640 }],
  ["nothing in its band: centred at its full width", 1366, 640, [], { left: 363, maxWidth: 640 }],
  ["a long one keeps clear of the forward button, as near the centre as it can", 1366, 640, [{ left: 276, right: 358 }, { left: 904, right: 1087 }], { left: 370, maxWidth: 522 }],
  ["a narrow window: never wider than the window less its margins", 380, 600, [], { left: 12, maxWidth: 356 }],
  ["a short notice in a window under 664 wide: its largest width still inside the margins", 500, 300, [], { left: 100, maxWidth: 476 }],
  ["options across the whole width: no room in the band", 380, 300, [{ left: 16, right: 120 }, { left: 126, right: 240 }, { left: 246, right: 364 }], null],
  ["a short notice takes a stretch narrower than a long one needs", 1366, 150, [{ left: 200, right: 1200 }], { left: 38, maxWidth: 176 }],
  ["a control inside another (a button on a card) opens no stretch over the outer one", 1366, 640, [{ left: 300, right: 1000 }, { left: 400, right: 500 }], { left: 1012, maxWidth: 342 }],
] as const)("%s", (_, windowWidth, width, blocked, expected) => {
  expect(noticeSpan(windowWidth, width, blocked)).toEqual(expected);
});

/** A box `width` × `height` with its top left at (`left`, `top`). */
const at = (left: number, top: number, width: number, height: number): Box => ({ left, top, right: left + width, bottom: top + height });

// The focus window, 380 × 600, with its notice at the foot (536–580), as wide as the window lets it.
const FOCUS = { width: 380, height: 600 };
const FOCUS_NOTICE = at(12, 536, 356, 44);
// The timer picker's options across the whole width, in the notice's band.
const OPTIONS = [at(16, 530, 104, 40), at(126, 530, 114, 40), at(246, 530, 118, 40)];

test.each([
  [
    "the page's back and forward buttons in its band: centred between them, at the foot",
    { window: { width: 1366, height: 680 }, notice: at(493, 616, 380, 44), controls: [at(276, 620, 82, 40), at(904, 620, 183, 40)] },
    { left: 493, maxWidth: 640 },
  ],
  ["controls well above its band do not block it", { window: FOCUS, notice: FOCUS_NOTICE, controls: [at(0, 100, 380, 40)] }, { left: 12, maxWidth: 356 }],
  [
    "a control ending where its band (its margin above it) starts does not block it",
    { window: FOCUS, notice: FOCUS_NOTICE, controls: [at(0, 484, 380, 40)] },
    { left: 12, maxWidth: 356 },
  ],
  [
    "a control starting where its band (its margin below it) ends does not block it",
    { window: FOCUS, notice: FOCUS_NOTICE, controls: [at(0, 592, 380, 8)] },
    { left: 12, maxWidth: 356 },
  ],
  ["no free stretch in its band: it rises above the controls there", { window: FOCUS, notice: FOCUS_NOTICE, controls: OPTIONS }, { left: 12, maxWidth: 356, bottom: 82 }],
  [
    "risen, it lands on other controls (the timer over the options): it stays at the foot and asks for room",
    { window: FOCUS, notice: FOCUS_NOTICE, controls: [...OPTIONS, at(100, 440, 180, 60)] },
    { room: 76 },
  ],
  [
    "rising would take it past the window's top margin: it stays at the foot and asks for room",
    { window: { width: 380, height: 300 }, notice: at(12, 236, 356, 44), controls: [at(16, 67, 348, 223)] },
    { room: 76 },
  ],
  [
    "rising takes it just to the window's top margin: it rises",
    { window: { width: 380, height: 300 }, notice: at(12, 236, 356, 44), controls: [at(16, 68, 348, 222)] },
    { left: 12, maxWidth: 356, bottom: 244 },
  ],
] as const)("%s", (_, scene, expected) => {
  expect(noticePlace(scene)).toEqual(expected);
});

// The measuring on the page, with the boxes the engine would give (jsdom lays nothing out).
const page = document.documentElement;
afterEach(() => {
  for (const key of ["clientWidth", "clientHeight"]) Reflect.deleteProperty(page, key);
  page.removeAttribute("style");
  document.body.replaceChildren();
});

function layOut(window: { width: number; height: number }, boxes: [Element, Box][]) {
  Object.defineProperty(page, "clientWidth", { configurable: true, value: window.width });
  Object.defineProperty(page, "clientHeight", { configurable: true, value: window.height });
  for (const [element, box] of boxes) {
    element.getBoundingClientRect = () => ({ ...box, x: box.left, y: box.top, width: box.right - box.left, height: box.bottom - box.top, toJSON: () => box });
  }
}

/** Each of `elements` with its box. */
function zip(elements: Element[], boxes: readonly Box[]): [Element, Box][] {
  expect(boxes).toHaveLength(elements.length);
  return elements.map((element, index) => [element, boxes[index] as Box]);
}

/** A notice with its × button, and `controls` buttons on the page. */
function noticeOnPage(controls: number) {
  document.body.innerHTML = `${'<button type="button">Control</button>'.repeat(controls)}<div class="notice"><span>Saved.</span><button type="button">×</button></div>`;
  const notice = document.querySelector<HTMLElement>(".notice")!;
  return { notice, dismiss: notice.querySelector("button")!, buttons: [...document.querySelectorAll("body > button")] };
}

test("the notice's own × button does not block its place, nor does a control with no box", () => {
  const { notice, dismiss, buttons } = noticeOnPage(1);
  layOut({ width: 1366, height: 680 }, [
    [notice, at(363, 616, 640, 44)],
    [dismiss, at(959, 622, 32, 32)],
    ...zip(buttons, [at(600, 620, 0, 0)]),
  ]);
  expect(placeNotice(notice)).toBe(0);
  expect([notice.style.left, notice.style.maxWidth, notice.style.bottom]).toEqual(["363px", "640px", ""]);
});

test("a notice that rises is placed above the controls", () => {
  const { notice, buttons } = noticeOnPage(3);
  layOut(FOCUS, [[notice, FOCUS_NOTICE], ...zip(buttons, OPTIONS)]);
  expect(placeNotice(notice)).toBe(0);
  expect([notice.style.left, notice.style.maxWidth, notice.style.bottom]).toEqual(["12px", "356px", "82px"]);
});

test("a notice with no free place stays at the window's foot and asks for room there", () => {
  const { notice, buttons } = noticeOnPage(4);
  layOut(FOCUS, [[notice, FOCUS_NOTICE], ...zip(buttons, [...OPTIONS, at(100, 440, 180, 60)])]);
  expect(placeNotice(notice)).toBe(76);
  expect([notice.style.left, notice.style.bottom]).toEqual(["", ""]);
});
