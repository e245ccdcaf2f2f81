import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { TIP_DELAY_MS, TooltipLayer } from "./TooltipLayer";

// The page has no layout here: the element "under the pointer" is whatever the test says.
let under: Element | null = null;

beforeEach(() => {
  vi.useFakeTimers();
  under = null;
  document.elementFromPoint = () => under;
});
afterEach(() => {
  vi.useRealTimers();
});

function page() {
  render(
    <>
      <main>
        <button type="button" data-tip="Double-click to edit">
          <span className="inner">Night Train</span>
        </button>
        <p className="plain">No tooltip here</p>
      </main>
      <TooltipLayer />
    </>,
  );
  return { anchor: screen.getByRole("button"), inner: document.querySelector(".inner")!, plain: document.querySelector(".plain")! };
}

/** The pointer moves onto `element` and rests there. */
function rest(element: Element) {
  under = element;
  fireEvent.pointerMove(element, { clientX: 40, clientY: 30 });
  act(() => {
    vi.advanceTimersByTime(TIP_DELAY_MS + 10);
  });
}

/** Lets the layer see the page's changes (it hears of them after the change, and checks once per frame). */
async function nextFrame() {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(50);
  });
}

const tooltip = () => screen.queryByRole("tooltip");

describe("TooltipLayer", () => {
  test("the text of data-tip shows once the pointer rests on its element, and not before", () => {
    const { inner } = page();
    under = inner;
    fireEvent.pointerMove(inner, { clientX: 40, clientY: 30 });
    act(() => {
      vi.advanceTimersByTime(TIP_DELAY_MS - 50);
    });
    expect(tooltip()).toBeNull();
    act(() => {
      vi.advanceTimersByTime(100);
    });
    expect(tooltip()).toHaveTextContent("Double-click to edit");
  });

  test.each<[string, (parts: ReturnType<typeof page>) => void]>([
    ["the element is removed (another screen)", ({ anchor }) => {
      anchor.remove();
      under = document.body;
    }],
    ["the element is hidden", ({ anchor, plain }) => {
      anchor.setAttribute("hidden", "");
      under = plain;
    }],
    ["a dialog comes over it", () => {
      const scrim = document.createElement("div");
      scrim.className = "dialog-scrim";
      document.body.append(scrim);
      under = scrim;
    }],
    ["its tooltip text is taken away", ({ anchor }) => {
      anchor.removeAttribute("data-tip");
    }],
  ])("the tooltip goes when %s, with the pointer still", async (_, change) => {
    const parts = page();
    rest(parts.inner);
    expect(tooltip()).not.toBeNull();
    act(() => change(parts));
    await nextFrame();
    expect(tooltip()).toBeNull();
  });

  test("a shown tooltip follows its element's new text, with the pointer still", async () => {
    const { anchor, inner } = page();
    rest(inner);
    act(() => anchor.setAttribute("data-tip", "Change photo"));
    await nextFrame();
    expect(tooltip()).toHaveTextContent("Change photo");
  });

  test.each<[string, () => void]>([
    ["a key is pressed", () => fireEvent.keyDown(document.body, { key: "a" })],
    ["a button is pressed", () => fireEvent.pointerDown(document.body)],
    ["the window changes size", () => fireEvent(window, new Event("resize"))],
    ["the window loses the focus", () => fireEvent(window, new Event("blur"))],
    ["the page scrolls", () => fireEvent.scroll(document)],
  ])("the tooltip goes when %s", (_, action) => {
    const { inner } = page();
    rest(inner);
    expect(tooltip()).not.toBeNull();
    act(action);
    expect(tooltip()).toBeNull();
  });

  test("the pointer leaving for an element without a tooltip takes it away at once", () => {
    const { inner, plain } = page();
    rest(inner);
    under = plain;
    fireEvent.pointerMove(plain, { clientX: 40, clientY: 90 });
    expect(tooltip()).toBeNull();
    act(() => {
      vi.advanceTimersByTime(TIP_DELAY_MS * 2);
    });
    expect(tooltip()).toBeNull();
  });

  test("after a click the tooltip stays away until the pointer has left the element and come back", () => {
    const { inner, plain } = page();
    rest(inner);
    fireEvent.pointerDown(inner);
    rest(inner);
    expect(tooltip()).toBeNull();
    rest(plain);
    rest(inner);
    expect(tooltip()).toHaveTextContent("Double-click to edit");
  });

  test("a tooltip due when its element goes never shows", () => {
    const { inner, anchor } = page();
    under = inner;
    fireEvent.pointerMove(inner, { clientX: 40, clientY: 30 });
    anchor.remove();
    under = document.body;
    act(() => {
      vi.advanceTimersByTime(TIP_DELAY_MS * 2);
    });
    expect(tooltip()).toBeNull();
  });
});
