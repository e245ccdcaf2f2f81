// Where the focus is once a native dialog is answered, as a screen reader hears it: the control
// the writer was on is focused anew (a focus event on the accessibility bus), not left to the
// window alone.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { rm } from "node:fs/promises";
import { join } from "node:path";
import { waitFor } from "./support/app.mjs";
import { listenToBus } from "./support/accessibility_bus.mjs";
import { chooseFromMenuBar } from "./support/desktop_accessibility.mjs";
import { useSession } from "./support/session.mjs";

describe("the focus after a native dialog", () => {
  let app;
  let driver;
  let pages;
  let bus;
  useSession({ accessibilityBus: true, notebook: { title: "Harbour Lights", author: "Ann", style: 0 }, focus: true }, async (session) => {
    ({ app, driver, pages } = session);
    bus = await listenToBus(app);
    session.atEnd(() => bus.stop());
  });

  test("once the Record of Work's save dialog is answered, the control the writer was on is focused anew", async () => {
    // A button of the screen named by its text: the writer is on it when they ask for the record.
    const name = await driver.executeScript(`
      const button = [...document.querySelectorAll("main.screen button")].find((b) => !b.hasAttribute("aria-label") && b.textContent.trim() !== "");
      button.setAttribute("data-writer-at", "");
      button.focus();
      return button.textContent.trim();`);
    await bus.focusedWhen((f) => f.name === name, `the focus on "${name}"`);
    const focusOnButton = (e) => e.event.startsWith("object:state-changed:focused") && e.detail1 === 1 && e.name === name;

    await rm(join(app.testDir, "dialog-request.json"), { force: true });
    await app.answerDialog(join(app.home, "Harbour record"));
    // Show Your Work from the File menu, Make PDF by keys.
    await chooseFromMenuBar(app.env, (keys) => app.key(keys), "File", "Show Your Work…");
    await pages.find("[role=dialog][aria-labelledby=show-work-title]");
    // The dialog puts the focus on its first choice as it opens; Make PDF is focused after that.
    const inDialog = (selector) =>
      driver.executeScript(`return document.activeElement?.matches(arguments[0]) ?? false`, selector);
    await waitFor(() => inDialog("[aria-labelledby=show-work-title] *"), { what: "the dialog's first focus" });
    const mark = bus.mark();
    await driver.executeScript("document.querySelector('[aria-labelledby=show-work-title] .button-primary').focus()");
    await waitFor(() => inDialog("[aria-labelledby=show-work-title] .button-primary"), { what: "the focus on Make PDF" });
    await app.key("Return");
    // The dialog closing gives the focus back to that button; the save dialog, once answered and
    // the file written, focuses it anew.
    await waitFor(async () => existsSync(join(app.testDir, "dialog-request.json")), { timeout: 60_000, what: "the save dialog" });
    await waitFor(async () => !(await driver.executeScript("return document.documentElement.hasAttribute('data-busy')")), {
      timeout: 60_000,
      what: "the run to end",
    });
    assert.equal(existsSync(join(app.home, "Harbour record.pdf")), true, "the record written");
    await waitFor(() => bus.events.slice(mark).filter(focusOnButton).length >= 2, {
      what: `a second focus event on "${name}"`,
    }).catch((error) => {
      throw new Error(`${error.message}; heard: ${JSON.stringify(bus.events.slice(mark).slice(-12))}`);
    });
    assert.equal(await driver.executeScript("return document.activeElement.hasAttribute('data-writer-at')"), true);
  });
});
