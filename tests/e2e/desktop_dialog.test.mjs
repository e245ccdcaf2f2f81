// The desktop's own save dialog, driven with real X keys as a writer does: while the writer picks a
// name the page's call waits for the dialog, and a writer who takes their time keeps it waiting far
// longer than the engine keeps the JavaScript context of a quiet page's messages.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { waitFor } from "./support/app.mjs";
import { useSession } from "./support/session.mjs";

// The engine lets go of the context its page's messages arrive in once none has come for ten
// seconds. The dialog stays open past that: this is the writer's pause, the case itself, not a
// wait for anything to finish.
const WRITER_PAUSE_MS = 12_000;
// How often a notebook is made through a dialog left open. While the dialog's reply was made in the
// context the engine had let go of, the program ended on one of these three in every run seen, but
// not always on the first.
const NOTEBOOKS = 3;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

describe("the desktop's New Notebook dialog", () => {
  let app, pages;
  useSession({ windowManager: true, desktopDialogs: true }, (session) => ({ app, pages } = session));

  /** The X window of the visible dialog titled `title`, once it shows. */
  const dialogWindow = (title) =>
    waitFor(async () => (await app.x("xdotool", "search", "--onlyvisible", "--name", `^${title}$`).catch(() => "")).trim().split("\n")[0], {
      what: `the dialog ${title}`,
    });

  test("a notebook is made through a dialog left open for long, and the program goes on answering", async () => {
    const folder = join(app.home, "Documents", "VESPERLINE");
    for (let made = 1; made <= NOTEBOOKS; made += 1) {
      const title = `Held Open ${made}`;
      await pages.waitForStart();
      const titleField = await pages.find(".start-title");
      await titleField.clear();
      await titleField.sendKeys(title);
      await (await pages.find(".start-actions button")).click();
      const dialog = await dialogWindow("New Notebook");
      await sleep(WRITER_PAUSE_MS);
      await app.focusWindow(dialog);
      await app.x("xdotool", "key", "--clearmodifiers", "ctrl+a");
      await app.x("xdotool", "type", "--delay", "20", `held-${made}`);
      await app.x("xdotool", "key", "--clearmodifiers", "Return");
      await pages.waitForCover(title).catch(async (error) => {
        assert.ok(await app.programRunning(), `the program ended once the dialog of notebook ${made} was answered`);
        throw error;
      });
      assert.ok(existsSync(join(folder, `held-${made}.vesperline`)), `notebook ${made} is written`);
      // Calls of the page after the held one are answered, one after another, by a running program.
      for (let call = 0; call < 20; call += 1) {
        const reply = await app.invoke("next_wip_number");
        assert.ok("ok" in reply, `call ${call} after notebook ${made}: ${JSON.stringify(reply)}`);
      }
      assert.ok(await app.programRunning(), `the program runs after notebook ${made}`);
      await app.key("ctrl+n");
    }
  });
});
