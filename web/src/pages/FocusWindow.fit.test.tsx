// The focus panel fits the window to what it shows, and its pin keeps the window on top or not.
// The window steps are stood in for; the page's layout is given by fixed heights per element, as
// the style sheet would draw them.
import { act, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { defaultBook, newCastMember, newMoodPicture, type BookDocument } from "../book";
import { COLLAPSED_MARGIN, FocusWindow, PICTURE_HEIGHT } from "./FocusWindow";
import { fitFocusWindow, setKeepOnTop, workAreaHeight } from "./focusMode";
import { ownersPerTest } from "../../test/support/pageOwners";

const { render } = ownersPerTest();

vi.mock("./focusMode", () => ({
  fitFocusWindow: vi.fn(() => Promise.resolve()),
  setKeepOnTop: vi.fn(() => Promise.resolve()),
  workAreaHeight: vi.fn(),
}));

// Heights of the panel's parts; a part not named here is as high as its children together.
const HEIGHTS: Record<string, number> = {
  "focus-window-bar": 44,
  "focus-window-vowlet": 41,
  "focus-window-slim-clock": 34,
  "focus-window-note": 18,
  "focus-window-cast": 70,
  "focus-clock": 150,
  "focus-window-mix": 40,
};
// The body's padding and row gap.
const BODY = { padding: 14, gap: 12 };
// What the body adds under its content beside its padding.
const BODY_ALLOWANCE = 8;

// The body's bottom padding as the style sheet draws it: the room a notice asks for, at least the padding.
const bottomPadding = (body: HTMLElement) => Math.max(BODY.padding, parseFloat(body.style.getPropertyValue("--notice-room")) || 0);

function heightOf(element: Element): number {
  const named = [...element.classList].find((name) => name in HEIGHTS);
  if (named !== undefined) return HEIGHTS[named] ?? 0;
  // The empty picture frame.
  if (element.matches(".focus-window-frame.is-empty")) return 120;
  if (element instanceof HTMLImageElement) return parseFloat(element.style.height) || 0;
  if (element.classList.contains("focus-window-picture")) {
    // The framed picture over its count, 6 px apart.
    return [...element.children].reduce((sum, child) => sum + heightOf(child), 0) + 6 * (element.children.length - 1);
  }
  return [...element.children].reduce((sum, child) => sum + heightOf(child), 0);
}

const fits = vi.mocked(fitFocusWindow);
const usable = vi.mocked(workAreaHeight);

beforeEach(() => {
  localStorage.clear();
  vi.clearAllMocks();
  usable.mockResolvedValue(2000);
  vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (this: Element) {
    return { height: heightOf(this) } as DOMRect;
  });
  const computed = window.getComputedStyle.bind(window);
  vi.spyOn(window, "getComputedStyle").mockImplementation((element, pseudo) =>
    element.classList.contains("focus-window-body")
      ? ({ paddingTop: `${BODY.padding}px`, paddingBottom: `${bottomPadding(element as HTMLElement)}px`, rowGap: `${BODY.gap}px` } as CSSStyleDeclaration)
      : computed(element, pseudo),
  );
});
afterEach(() => vi.restoreAllMocks());

function book(pictures: number, fields: Partial<BookDocument> = {}): BookDocument {
  const mood = Array.from({ length: pictures }, (_, i) => ({ ...newMoodPicture(`pic${i}`), position: i }));
  const images = Object.fromEntries(mood.map((m, i) => [m.image, `blob:picture-${i}`]));
  return { ...defaultBook(3), workingTitle: "Night Ferry", mood, images, ...fields };
}

const panel = (draft: BookDocument, noticeRoom = 0) => <FocusWindow draft={draft} onExpand={vi.fn()} say={vi.fn()} noticeRoom={noticeRoom} />;

// The body's height for children of the given heights.
const bodyHeight = (...children: number[]) =>
  2 * BODY.padding + children.reduce((sum, h) => sum + h, 0) + BODY.gap * (children.length - 1) + BODY_ALLOWANCE;

// Lets the answers of the window steps come in.
const settle = () => act(async () => {});

const shownPictureHeight = () => (screen.getByRole("img", { name: /^Picture/ }) as HTMLImageElement).style.height;

describe("the panel's height", () => {
  test("fits what shows: the top, the body's padding, its children and the gaps between them, and a little room", async () => {
    const cast = [{ ...newCastMember(), name: "Ada" }];
    render(panel(book(2, { vowlet: "Simplify.", cast })));
    await settle();
    // Bar and vowlet; the picture with its count, the cast, the timer card and the cassette.
    const expected = 44 + 41 + bodyHeight(PICTURE_HEIGHT + 6 + 18, 70, 150, 40);
    expect(fits.mock.calls).toEqual([[expected]]);
    expect(shownPictureHeight()).toBe(`${PICTURE_HEIGHT}px`);
  });

  test("collapsed, the window holds the top part and the slim clock, and 20 px under them", async () => {
    render(panel(book(0, { vowlet: "Simplify." })));
    await settle();
    fits.mockClear();
    fireEvent.click(screen.getByRole("button", { name: "Show less" }));
    await settle();
    expect(fits.mock.calls).toEqual([[44 + 41 + 34 + COLLAPSED_MARGIN]]);
    expect(usable).toHaveBeenCalledTimes(1);
  });

  test("a panel taller than the usable height shrinks its picture, then fits the usable height", async () => {
    // The empty book's panel with its full picture is 90 px taller than the usable height.
    const full = 44 + bodyHeight(PICTURE_HEIGHT, 150, 40);
    usable.mockResolvedValue(full - 90);
    render(panel(book(1)));
    await settle();
    expect(shownPictureHeight()).toBe(`${PICTURE_HEIGHT - 90}px`);
    expect(fits.mock.calls).toEqual([[full - 90]]);
  });

  test("an answer for a run that a newer one overtook is dropped", async () => {
    const answers: ((height: number) => void)[] = [];
    usable.mockImplementation(() => new Promise((resolve) => answers.push(resolve)));
    const { rerender } = render(panel(book(0)));
    rerender(panel(book(0, { vowlet: "Simplify." })));
    expect(answers).toHaveLength(2);
    // The first run's answer comes last: it is the newer run's that counts.
    const [first, second] = answers;
    await act(async () => second?.(2000));
    await act(async () => first?.(2000));
    expect(fits.mock.calls).toEqual([[44 + 41 + bodyHeight(120, 150, 40)]]);
  });
});

describe("the room a notice asks for below the panel", () => {
  test("is made at the body's foot and fitted, and given back when the notice goes", async () => {
    const { rerender } = render(panel(book(0)));
    await settle();
    const fitted = 44 + bodyHeight(120, 150, 40);
    rerender(panel(book(0), 76));
    await settle();
    rerender(panel(book(0), 0));
    await settle();
    expect(fits.mock.calls).toEqual([[fitted], [fitted - BODY.padding + 76], [fitted]]);
  });

  test("no larger than the usable height", async () => {
    const fitted = 44 + bodyHeight(120, 150, 40);
    usable.mockResolvedValue(fitted + 20);
    render(panel(book(0), 76));
    await settle();
    expect(fits.mock.calls).toEqual([[fitted + 20]]);
  });
});

test("an answer that comes after the panel went fits nothing: the window is the main window again", async () => {
  let answer = (_height: number) => {};
  usable.mockImplementation(() => new Promise((resolve) => (answer = resolve)));
  const { unmount } = render(panel(book(0)));
  unmount();
  await act(async () => answer(2000));
  expect(fits).not.toHaveBeenCalled();
});

test("unpinning lets the window go from the top, pinning again keeps it there", async () => {
  render(panel(book(0)));
  const pin = screen.getByRole("button", { name: "Keep on top of other windows" });
  expect(pin).toHaveAttribute("aria-pressed", "true");
  fireEvent.click(pin);
  expect(vi.mocked(setKeepOnTop).mock.calls).toEqual([[false]]);
  expect(pin).toHaveAttribute("aria-pressed", "false");
  expect(pin).toHaveAttribute("data-tip", "Not kept on top");
  fireEvent.click(pin);
  expect(vi.mocked(setKeepOnTop).mock.calls).toEqual([[false], [true]]);
  expect(pin).toHaveAttribute("data-tip", "Keep on top of other windows");
  await settle();
});
