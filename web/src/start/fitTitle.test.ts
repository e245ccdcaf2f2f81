import { afterEach, describe, expect, test } from "vitest";
import { fitTitle, titleSizeClass } from "./fitTitle";

test.each([
  ["twelve chars", "is-large"],
  ["thirteen char", "is-medium"],
  ["twenty-two characters.", "is-medium"],
  ["twenty-three characters", "is-small"],
  ["  padded  ", "is-large"],
])("titleSizeClass(%j) is %s", (title, size) => {
  expect(titleSizeClass(title)).toBe(size);
});

// A heading 170 px wide whose unwrapped text is `perEm` × its font size wide.
function heading(perEm: number): HTMLElement {
  const element = document.createElement("h1");
  element.style.setProperty("--title-max", "38px");
  Object.defineProperty(element, "clientWidth", { get: () => 170 });
  Object.defineProperty(element, "scrollWidth", {
    get: () => {
      const size = parseFloat(element.style.fontSize || "30");
      return element.style.whiteSpace === "nowrap" ? Math.ceil(perEm * size) : 170;
    },
  });
  document.body.appendChild(element);
  return element;
}

afterEach(() => {
  document.body.replaceChildren();
});

describe("fitTitle", () => {
  test("keeps the largest size for a title that fits", () => {
    const element = heading(4);
    fitTitle(element);
    expect(element.style.fontSize).toBe("38px");
    expect(element.style.whiteSpace).toBe("nowrap");
  });

  test("shrinks a long title 1 px at a time until it fits on one line", () => {
    const element = heading(6);
    fitTitle(element);
    expect(element.style.fontSize).toBe("28px");
    expect(element.style.whiteSpace).toBe("nowrap");
  });

  test("falls back to the size class and wrapping when 24 px is still too wide", () => {
    const element = heading(12);
    element.style.fontSize = "31px";
    fitTitle(element);
    expect(element.style.fontSize).toBe("");
    expect(element.style.whiteSpace).toBe("");
  });

  test("does nothing without an element", () => {
    expect(() => fitTitle(null)).not.toThrow();
  });
});
