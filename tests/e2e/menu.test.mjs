// The menu bar: accelerators that reach the page as "menu" events, keys left to the page's editor,
// and the Notebook menu's check items following set_notebook_menu.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { isDeepStrictEqual } from "node:util";
import { waitFor } from "./support/app.mjs";
import { useSession } from "./support/session.mjs";

const LABELS = ["Black", "Oxblood", "Claret", "Forest"];

function marks(enabled, checkedLabel) {
  return LABELS.map((label) => ({ label, enabled, checked: label === checkedLabel }));
}

describe("the menu bar", () => {
  let app;
  useSession({}, (session) => ({ app } = session));

  test("before the page speaks, the style items are disabled with Black checked", async () => {
    const first = await waitFor(async () => (await app.events()).find((e) => e.menu), { what: "the menu's marks" });
    assert.deepEqual(first.menu, marks(false, "Black"));
  });

  test("set_notebook_menu sets the GTK check items", async () => {
    // The start screen says it has no style; the cases begin once it has.
    await waitFor(async () => (await app.events()).some((e) => e.menu && isDeepStrictEqual(e.menu, marks(false, null))), {
      what: "the start screen's set_notebook_menu",
    });
    const cases = [
      [{ style: "claret" }, marks(true, "Claret")],
      [{ style: "Claret" }, marks(true, null)],
      [{ style: null }, marks(false, null)],
      [{ style: "forest" }, marks(true, "Forest")],
      [{}, marks(false, null)],
    ];
    for (const [args, expected] of cases) {
      assert.deepEqual(await app.invoke("set_notebook_menu", args), { ok: null });
      await waitFor(async () => isDeepStrictEqual(await app.menuState(), expected), {
        what: `the marks after ${JSON.stringify(args)}`,
      });
    }
  });

  test("File accelerators send their item's id to the page", async () => {
    await app.collect("menu");
    await app.key("ctrl+shift+o");
    await waitFor(async () => (await app.collected("menu")).length === 1, { what: "the menu event" });
    await app.key("ctrl+o");
    await waitFor(async () => (await app.collected("menu")).length === 2, { what: "the second menu event" });
    assert.deepEqual(await app.collected("menu"), ["your-notebooks", "open-notebook"]);
    await app.screenshot("menu-after-accelerators");
  });

  test("editing keys stay with the page; the application's own keys do not reach it", async () => {
    await app.driver.executeScript(`
      window.__keys = [];
      document.addEventListener("keydown", (event) => {
        if (event.ctrlKey && event.key !== "Control") window.__keys.push((event.shiftKey ? "shift+" : "") + event.key.toLowerCase());
      }, true);`);
    const before = (await app.collected("menu")).length;
    for (const keys of ["ctrl+z", "ctrl+c", "ctrl+v", "ctrl+a", "ctrl+s"]) await app.key(keys);
    await waitFor(async () => (await app.collected("menu")).length === before + 1, { what: "Save's menu event" });
    const seen = await app.driver.executeScript("return window.__keys");
    assert.deepEqual(seen, ["z", "c", "v", "a"]);
    assert.deepEqual((await app.collected("menu")).slice(before), ["save"]);
  });

  test("Edit's Select All, Copy and Paste act on the page's focused field", async () => {
    await app.driver.executeScript(`
      const field = document.createElement("input");
      field.id = "edit-probe";
      field.value = "draft";
      document.body.prepend(field);
      field.focus();
      field.setSelectionRange(5, 5);`);
    // The Edit menu from the keyboard: F10 opens the menu bar, Right twice reaches Edit.
    const choose = async (position) => {
      await app.key("F10");
      await app.key("Right");
      await app.key("Right");
      for (let i = 0; i < position; i++) await app.key("Down");
      await app.key("Return");
    };
    const field = () =>
      app.driver.executeScript(`const f = document.getElementById("edit-probe");
        return { value: f.value, start: f.selectionStart, end: f.selectionEnd, focused: document.activeElement === f };`);
    await choose(6); // Select All
    await waitFor(async () => {
      const now = await field();
      return now.start === 0 && now.end === 5;
    }, { what: "the field's text selected" });
    await choose(4); // Copy
    await app.driver.executeScript(`document.getElementById("edit-probe").setSelectionRange(5, 5)`);
    await choose(5); // Paste
    await waitFor(async () => (await field()).value === "draftdraft", { what: "the pasted text" });
    assert.equal((await field()).focused, true);
    assert.deepEqual((await app.collected("menu")).filter((id) => !["your-notebooks", "open-notebook", "save"].includes(id)), []);
  });
});
