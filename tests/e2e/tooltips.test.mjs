// Tooltips in the real program: the pointer rests on an element and its tooltip shows; then,
// with the pointer still, the element goes away (another screen, focus mode, a dialog over it)
// and the tooltip goes with it. Neither the page's tooltip nor a tooltip window of the desktop
// (the web view draws `title` attributes as such windows) may stay behind.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { By } from "selenium-webdriver";
import { waitFor } from "./support/app.mjs";
import { centreOf, pageOffset } from "./support/desktop.mjs";
import { useSession } from "./support/session.mjs";

describe("tooltips", () => {
  let app;
  let driver;
  let pages;
  useSession({ notebook: { title: "Night Train", author: "Ann Author", style: 0 } }, async (session) => {
    ({ app, driver, pages } = session);
    await app.key("ctrl+shift+o");
    await pages.waitForStart();
  });

  const tooltipWindows = () => app.tooltipWindows();
  const pageTip = () => driver.executeScript("const t = document.querySelector('.tooltip'); return t ? t.textContent : null");

  /** Rests the pointer on the element until its tooltip shows; returns the text. */
  async function restOn(css) {
    const element = await pages.find(css);
    const offset = await pageOffset(app);
    const at = await centreOf(app, element, offset);
    await app.pointTo(at.x - 2, at.y);
    await app.pointTo(at.x, at.y);
    return waitFor(pageTip, { what: `the tooltip of ${css}` });
  }

  /** A click the page makes itself: the pointer stays where it rests. */
  const clickInPage = async (css) => driver.executeScript("document.querySelector(arguments[0]).click()", css);

  /** After the change, no tooltip of either kind is left. */
  async function noneLeft(what) {
    await new Promise((resolve) => setTimeout(resolve, 1200));
    assert.equal(await pageTip(), null, `the page's tooltip stays after ${what}`);
    assert.deepEqual(await tooltipWindows(), [], `a tooltip window stays after ${what}`);
  }

  test("a recent notebook's path goes when the notebook opens on its cover", async () => {
    assert.match(await restOn(".start-recent-item"), /Night Train\.vesperline$/);
    assert.deepEqual(await tooltipWindows(), [], "the path shows as the page's own tooltip");
    await clickInPage(".start-recent-item");
    await pages.waitForCover("Night Train");
    await noneLeft("the cover opened");
  });

  test("'Click to change' goes when the story gives way to the cast", async () => {
    await (await pages.find(".fresh-intro .button-primary")).click();
    await (await waitFor(async () => (await driver.findElements(By.css(".vowlet-actions .button-link")))[0])).click();
    await (await pages.find(".story-screen textarea")).sendKeys("A night train that never arrives.");
    await (await pages.find(".story-keep-going, .story-step .button-quiet")).click();
    assert.equal(await restOn(".story-step-done"), "Click to change");
    await clickInPage(".inside-tab.is-tab-2");
    await pages.find(".cast-prompt, .cast-detail");
    await noneLeft("the cast page came");
  });

  test("'Heading' goes when the Show Your Work dialog comes over the notes", async () => {
    await clickInPage(".inside-tab.is-tab-5");
    await pages.find(".notes-tool");
    assert.equal(await restOn(".notes-tool"), "Heading");
    await driver.executeScript("window.__VESPERLINE__.emit('menu', 'show-your-work')");
    await pages.find(".show-work[role=dialog]");
    await noneLeft("the dialog opened");
    await driver.executeScript("document.querySelector('.show-work .button-quiet').click()");
  });

  test("'Double-click to edit' goes when the board gives way to the focus panel", async () => {
    await clickInPage(".places-item:not(.is-current)");
    await pages.find(".board");
    assert.equal(await restOn("h1.board-title"), "Double-click to edit");
    await driver.executeScript("document.querySelector('.topbar-actions button[aria-label=Focus]').click()");
    await pages.find(".focus-window");
    await noneLeft("focus mode began");
  });
});
