import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { AutoGrowText, oneLineText } from "./AutoGrowText";

test.each([
  ["a pasted paragraph", "First line\nsecond line\r\nthird", "First line second line third"],
  ["white space around a break", "end.  \n\t  Next", "end. Next"],
  ["blank lines", "a\n\n\nb", "a b"],
  ["no break", "one  line", "one  line"],
])("one line: %s", (_name, typed, shown) => {
  expect(oneLineText(typed)).toBe(shown);
});

test("a one-line field inserts no line break for Enter and passes keys on afterwards", async () => {
  const user = userEvent.setup();
  const onChange = vi.fn();
  const onKeyDown = vi.fn();
  render(<AutoGrowText className="q" aria-label="answer" value="" oneLine onChange={onChange} onKeyDown={onKeyDown} />);
  const field = screen.getByRole("textbox", { name: "answer" });
  expect(field).toHaveClass("q", "is-growing");
  await user.type(field, "{Enter}");
  expect(onChange).not.toHaveBeenCalled();
  expect(onKeyDown).toHaveBeenCalledOnce();
  expect(onKeyDown.mock.calls[0]![0].defaultPrevented).toBe(true);
  fireEvent.change(field, { target: { value: "pasted\nlines" } });
  expect(onChange).toHaveBeenLastCalledWith("pasted lines");
});

test("a multi-line field keeps its line breaks", () => {
  const onChange = vi.fn();
  render(<AutoGrowText className="d" aria-label="description" value="" onChange={onChange} />);
  fireEvent.change(screen.getByRole("textbox"), { target: { value: "one\ntwo" } });
  expect(onChange).toHaveBeenLastCalledWith("one\ntwo");
});

describe("the height follows the text", () => {
  // A stand-in for layout: 20 px a line of 10 characters, as wide as `columns` says; like a real
  // text area, its scroll height is never below the height it has been given.
  let columns = 10;
  let observers: { callback: ResizeObserverCallback; observed: Element[]; disconnected: boolean }[];
  const linesOf = (text: string) => text.split("\n").reduce((sum, line) => sum + Math.max(1, Math.ceil(line.length / columns)), 0);

  beforeEach(() => {
    columns = 10;
    observers = [];
    vi.spyOn(HTMLTextAreaElement.prototype, "scrollHeight", "get").mockImplementation(function (this: HTMLTextAreaElement) {
      return Math.max(linesOf(this.value) * 20, Number.parseFloat(this.style.height) || 0);
    });
    vi.stubGlobal(
      "ResizeObserver",
      class {
        entry: (typeof observers)[number];
        constructor(callback: ResizeObserverCallback) {
          this.entry = { callback, observed: [], disconnected: false };
          observers.push(this.entry);
        }
        observe(element: Element) {
          this.entry.observed.push(element);
        }
        unobserve() {}
        disconnect() {
          this.entry.disconnected = true;
        }
      },
    );
  });
  afterEach(() => {
    vi.restoreAllMocks();
    vi.unstubAllGlobals();
  });

  // A change is fitted on the next animation frame, before it is painted.
  const nextFrame = () => act(() => new Promise((resolve) => requestAnimationFrame(() => resolve(undefined))));
  const field = (value: string) => <AutoGrowText className="d" aria-label="description" value={value} onChange={() => undefined} />;

  test("grows with every line, shrinks when lines go, and fits again when its box changes size", async () => {
    const view = render(field("one"));
    const area = screen.getByRole("textbox");
    expect(area.style.height).toBe("20px");
    view.rerender(field("one\ntwo\nthree"));
    await nextFrame();
    expect(area.style.height).toBe("60px");
    view.rerender(field("a line of twenty ch"));
    await nextFrame();
    expect(area.style.height).toBe("40px");
    view.rerender(field("one"));
    await nextFrame();
    expect(area.style.height).toBe("20px");

    // The page narrows: the same text wraps onto more lines, and the field fits it again.
    view.rerender(field("a line of twenty ch"));
    await nextFrame();
    columns = 5;
    const [observer] = observers;
    expect(observer!.observed).toEqual([area]);
    act(() => observer!.callback([], {} as ResizeObserver));
    expect(area.style.height).toBe("80px");

    view.unmount();
    expect(observer!.disconnected).toBe(true);
  });

  test("measures a shrinking text at the field's own width, also where the page is drawn scaled down", async () => {
    // The notebook drawn at 0.8: the field's box on the screen is narrower than its own width.
    vi.spyOn(HTMLTextAreaElement.prototype, "getBoundingClientRect").mockReturnValue(new DOMRect(0, 0, 240, 20));
    const view = render(field("a line of twenty ch"));
    screen.getByRole("textbox").style.width = "300px";
    view.rerender(field("one"));
    await nextFrame();
    const copy = document.querySelector<HTMLTextAreaElement>("textarea[aria-hidden=true]");
    expect(copy?.style.width).toBe("300px");
  });

  test("never stands at an automatic height while it fits, so the page around it is not laid out at another height", async () => {
    const view = render(field("one"));
    const area = screen.getByRole("textbox");
    const written: string[] = [];
    // Each write of the style, seen as the value the next write replaced.
    const observer = new MutationObserver((records) => written.push(...records.map((record) => record.oldValue ?? "")));
    observer.observe(area, { attributes: true, attributeFilter: ["style"], attributeOldValue: true });
    for (const [text, height] of [
      ["one\ntwo", "40px"],
      ["one\ntwo\nthree", "60px"],
      ["one\ntwo\nthree!", "60px"],
      ["one\ntwo", "40px"],
      ["", "20px"],
    ] as const) {
      view.rerender(field(text));
      await nextFrame();
      expect(area.style.height, text).toBe(height);
    }
    written.push(...observer.takeRecords().map((record) => record.oldValue ?? ""));
    observer.disconnect();
    expect(written.length).toBeGreaterThan(0);
    expect(written.filter((style) => style.includes("auto"))).toEqual([]);
  });
});
