// What the page and the host must agree on, held once on each side and checked here against the
// other: the commands and their argument names, the menu's item ids and the style items' prefix,
// the notebook styles, the focus panel's sizes, the packed resources' prefixes, and the book
// fields the history never records. The host's side is read from its sources; where the host can
// answer, the page's own command wrappers are run against the real gateway (see hostContract).
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, describe, expect, test } from "vitest";
import { menuAction } from "../src/app/menu";
import { bookCommands } from "../src/book/bookCommands";
import { defaultBook, stripImages } from "../src/book/document";
import { sendFeedback } from "../src/ipc/commands";
import { setMenuStyle } from "../src/ipc/menu";
import { FOCUS_HEIGHT_ALLOWANCE, FOCUS_WINDOW_MAX_HEIGHT, FOCUS_WINDOW_WIDTH } from "../src/pages/focusMode";
import { interfaceText } from "../src/text";
import { isWriting } from "../src/workRecord/workRecord";
import { Driver, HAVE_DRIVER, realBridge } from "./support/gatewayDriver";

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const read = (file: string) => readFileSync(join(ROOT, file), "utf8");

/** Every first capture of the pattern in the text. */
const captures = (text: string, pattern: RegExp) => [...text.matchAll(pattern)].map((m) => m[1] as string);

/** The one capture of the pattern in the text; fails when the text does not have it. */
function capture(text: string, pattern: RegExp): string {
  const found = pattern.exec(text);
  if (!found) throw new Error(`no ${pattern} in the host's source`);
  return found[1] as string;
}

/** The page's sources (not its tests). */
function pageSources(dir = join(ROOT, "web/src")): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return pageSources(path);
    return /\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name) ? [readFileSync(path, "utf8")] : [];
  });
}

const PAGE_STYLES = interfaceText.ui.start.styles.map((style) => style.id);

describe("read from both sides", () => {
  test("every command the page calls is one the host answers or grants", () => {
    const gateway = new Set(captures(read("src/lib/gateway.cpp"), /Command\{"(\w+)"/g));
    const permissions = read("src/lib/permissions.cpp");
    const lists = new Map(
      [...permissions.matchAll(/constexpr std::array (\w+) = \{([^;]*)\};/g)].map((m) => [m[1], captures(m[2]!, /"(\w+)"sv/g)]),
    );
    const grants = new Map(captures(permissions, /\{("\w+", \w+)\}/g).map((pair) => {
      const [family, list] = pair.split(", ") as [string, string];
      return [family.slice(1, -1), new Set(lists.get(list))];
    }));
    expect(grants.size).toBe(11);

    const called = new Set<string>();
    for (const source of pageSources()) {
      for (const name of captures(source, /invoke(?:WithHeldText)?(?:<[^(]*?>)?\(\s*"([^"]+)"/g)) called.add(name);
      for (const name of captures(source, /windowCommand(?:<[^(]*?>)?\(\s*"([^"]+)"/g)) called.add(`plugin:window|${name}`);
    }
    expect(called.size).toBeGreaterThan(20);
    const unknown = [...called].filter((name) => {
      const shell = /^plugin:(\w+)\|(\w+)$/.exec(name);
      return shell ? !grants.get(shell[1]!)?.has(shell[2]!) : !gateway.has(name);
    });
    expect(unknown).toEqual([]);
  });

  test("the menu's items are those the page acts on; a style item is the prefix and a style of both sides", () => {
    const items = read("src/lib/menu_items.hpp");
    const ids = captures(items, /MenuItem \w+\{"([^"]+)"/g);
    expect(ids.length).toBeGreaterThan(5);
    for (const id of ids) expect(menuAction(id, { screen: "story", bookOpen: true }), id).not.toBeNull();
    const pageIds = captures(read("web/src/app/menu.ts"), /case "([a-z-]+)":/g).filter((id) => !/^[a-z]$/.test(id));
    expect(pageIds.filter((id) => !ids.includes(id))).toEqual([]);

    const prefix = capture(items, /STYLE_ITEM_PREFIX = "([^"]+)"/);
    const hostStyles = captures(capture(read("src/lib/notebook_menu.hpp"), /NOTEBOOK_STYLES = \{\{([^;]*)\}\};/), /\{"(\w+)",/g);
    expect(hostStyles).toEqual(PAGE_STYLES);
    for (const style of hostStyles) expect(menuAction(prefix + style, { screen: "story", bookOpen: true })).toEqual({ kind: "style", style });
  });

  test("the focus panel's width, greatest height and the usable height's allowance", () => {
    const panel = read("src/shell/focus_panel.hpp");
    const constant = (name: string) => Number(capture(panel, new RegExp(`${name} = (\\d+);`)));
    expect(constant("PANEL_WIDTH")).toBe(FOCUS_WINDOW_WIDTH);
    expect(constant("PANEL_MAX_HEIGHT")).toBe(FOCUS_WINDOW_MAX_HEIGHT);
    expect(constant("PANEL_HEIGHT_ALLOWANCE")).toBe(FOCUS_HEIGHT_ALLOWANCE);
  });

  test("the packed document and icons are looked up under the prefixes they are packed under", () => {
    const packed = capture(read("src/shell/CMakeLists.txt"), /set\(document_prefix (\S+)\)/);
    expect(capture(read("src/shell/configuration.cpp"), /\.document_root = "([^"]+)"/)).toBe(`${packed}/`);
    const icons = capture(read("src/shell/icons.gresource.xml"), /<gresource prefix="([^"]+)">/);
    expect(capture(read("src/shell/window_look.cpp"), /format\("([^"]+)\/vesperline-\{\}\.png"/)).toBe(icons);
  });

  test("a field the history never records is never writing in the Record of Work", () => {
    const skipped = captures(capture(read("src/history/flat_state.cpp"), /SKIPPED_NAMES = \{([^;]*)\};/), /"(\w+)"/g);
    expect(skipped.length).toBeGreaterThan(0);
    for (const name of skipped) {
      expect(isWriting({ kind: "edit", path: name }), name).toBe(false);
      expect(isWriting({ kind: "edit", path: `notes/n1/${name}` }), name).toBe(false);
    }
  });
});

describe.skipIf(!HAVE_DRIVER && !process.env.CI)("the page's command wrappers against the real gateway", () => {
  const dir = mkdtempSync(join(tmpdir(), "vesperline-wrappers-"));
  const driver = HAVE_DRIVER ? new Driver(dir) : null;
  afterAll(() => {
    driver?.close();
    delete window.__VESPERLINE__;
    rmSync(dir, { recursive: true, force: true });
  });

  test("take the page's arguments by the names the page gives them", async () => {
    expect(driver, "build the host first").not.toBeNull();
    window.__VESPERLINE__ = realBridge(driver!);
    const state = stripImages({ ...defaultBook(3), author: "Ann" });
    const path = await bookCommands.create(join(dir, "Moor"), state);
    expect(path).toBe(join(dir, "Moor.vesperline"));
    const text = JSON.stringify({ ...state, author: "Ann Reyes" });
    await bookCommands.save(path, {
      state: [["all", text]],
      add_images: {},
      remove_images: [],
      changes: ["author"],
      at: "2025-03-05T10:00:00.000Z",
    });
    expect((await bookCommands.open(path)).state).toMatchObject({ author: "Ann Reyes", wipNumber: 3 });
    expect(await bookCommands.workRecord(path)).toMatchObject({ check: { intact: true } });
    expect(await bookCommands.recent()).toEqual([expect.objectContaining({ path })]);
    expect(Number.isInteger(await bookCommands.nextWipNumber())).toBe(true);
    expect(typeof (await bookCommands.defaultDir())).toBe("string");
    expect(await bookCommands.savePdf(join(dir, "Record.pdf"), btoa("%PDF-1.4\n%%EOF\n"))).toEqual({ opened: true });
    await sendFeedback("feedback@example.org");
    expect(readFileSync(join(dir, "opened.txt"), "utf8")).toMatch(/Record\.pdf\nmailto:feedback@example\.org/);

    for (const style of PAGE_STYLES) {
      await setMenuStyle(style);
      expect(driver!.menu.map(([id, enabled, checked]) => [id, enabled && checked])).toEqual(PAGE_STYLES.map((id) => [id, id === style]));
    }
    await setMenuStyle(null);
    expect(driver!.menu.every(([, enabled]) => !enabled)).toBe(true);
  });
});
