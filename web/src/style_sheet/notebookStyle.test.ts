import { afterEach, describe, expect, test } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import { setNotebookMenu } from "./notebookMenu";
import { applyNotebookStyle, styleAttribute } from "./notebookStyle";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));

let host: HostDouble | undefined;
afterEach(() => {
  host?.remove();
  host = undefined;
  document.documentElement.removeAttribute("data-notebook");
});

describe("styleAttribute", () => {
  test.each([
    ["oxblood", "oxblood"],
    ["claret", "claret"],
    ["forest", "forest"],
    ["notebook", null],
    ["", null],
    ["Oxblood", null],
    ["burgundy", null],
    [null, null],
    [undefined, null],
  ])("of %j is %j", (style, expected) => {
    expect(styleAttribute(style)).toBe(expected);
  });
});

test("applyNotebookStyle sets the root's data-notebook and takes it off for the default style", () => {
  const root = document.documentElement;
  applyNotebookStyle("oxblood");
  expect(root.getAttribute("data-notebook")).toBe("oxblood");
  applyNotebookStyle("forest");
  expect(root.getAttribute("data-notebook")).toBe("forest");
  applyNotebookStyle("notebook");
  expect(root.hasAttribute("data-notebook")).toBe(false);
  applyNotebookStyle("claret");
  applyNotebookStyle("nonsense");
  expect(root.hasAttribute("data-notebook")).toBe(false);
});

describe("setNotebookMenu", () => {
  test.each([
    ["claret", "claret"],
    ["notebook", "notebook"],
    ["nonsense", "notebook"],
    [null, null],
  ])("of %j sends style %j", async (style, sent) => {
    host = installHostDouble();
    await setNotebookMenu(style);
    expect(host.calls).toEqual([{ command: "set_notebook_menu", args: { style: sent } }]);
  });

  test("fails with the host's text so that the caller can ignore it", async () => {
    host = installHostDouble(() => {
      throw new Error("unknown style");
    });
    await expect(setNotebookMenu("forest")).rejects.toThrow("unknown style");
  });
});

describe("design tokens", () => {
  // The custom properties each rule of the tokens sheet defines, by selector.
  function tokensBySelector(css: string): Map<string, Map<string, string>> {
    const rules = new Map<string, Map<string, string>>();
    const body = css.replace(/\/\*[\s\S]*?\*\//g, "");
    for (const match of body.matchAll(/([^{}]+)\{([^}]*)\}/g)) {
      const tokens = new Map<string, string>();
      for (const decl of match[2]!.split(";")) {
        const colon = decl.indexOf(":");
        if (colon > 0) tokens.set(decl.slice(0, colon).trim(), decl.slice(colon + 1).trim());
      }
      for (const selector of match[1]!.split(",")) rules.set(selector.trim(), tokens);
    }
    return rules;
  }

  const rules = tokensBySelector(readFileSync(join(here, "tokens.css"), "utf8"));
  const root = rules.get(":root")!;
  const inherited = ["--scrim", "--highlight", "--focus-done", "--focus-done-ink", "--font-body", "--font-type", "--font-label", "--label-size"];

  test("a notebook swatch carries the root rule, so it shows Black inside any style", () => {
    expect(rules.get('[data-notebook="notebook"]')).toBe(root);
    expect(root.get("--desk")).toBe("#4b5e55");
    expect(root.get("--tab-story")).toBe("var(--paper)");
    expect(root.size).toBe(43);
  });

  test.each(["oxblood", "claret", "forest"])("%s redefines every token but the eight shared ones", (style) => {
    const own = rules.get(`[data-notebook="${style}"]`)!;
    const expected = [...root.keys()].filter((t) => !inherited.includes(t));
    expect([...own.keys()].sort()).toEqual(expected.sort());
    for (const [token, value] of own) expect(value, token).not.toBe("");
  });

  test("styles differ where the table says they do", () => {
    expect(rules.get('[data-notebook="oxblood"]')!.get("--paper-blend")).toBe("multiply");
    expect(rules.get('[data-notebook="claret"]')!.get("--binder-band")).toBe("#efe1d2");
    expect(rules.get('[data-notebook="forest"]')!.get("--tab-shadow")).toBe(
      "inset 0 0 0 1px #0000004d, 2px 3px 6px #00000073",
    );
  });
});
