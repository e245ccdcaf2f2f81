// The dialog commands through the test seam: the chooser's answer is given by the test, what the
// shell makes of it (the filter's extension, the question about replacing a file) is real.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { useSession } from "./support/session.mjs";

const NOTEBOOKS = [{ name: "VESPERLINE notebook", extensions: ["vesperline"] }];

describe("open and save dialogs", () => {
  let app;
  useSession({}, (session) => ({ app } = session));

  const save = (options) => app.invoke("plugin:dialog|save", { options });

  test("a typed name gets the extension of the single filter", async () => {
    const cases = [
      ["My Novel", "My Novel.vesperline"],
      ["Dr. No", "Dr. No.vesperline"],
      ["Kept.VESPERLINE", "Kept.VESPERLINE"],
      ["draft.txt", "draft.txt.vesperline"],
    ];
    for (const [typed, expected] of cases) {
      await app.answerDialog(join(app.home, typed));
      assert.deepEqual(await save({ defaultPath: join(app.home, "x.vesperline"), filters: NOTEBOOKS }), {
        ok: join(app.home, expected),
      });
    }
    const request = JSON.parse(await readFile(join(app.testDir, "dialog-request.json"), "utf8"));
    assert.equal(request.kind, "save");
    assert.deepEqual(request.args.options.filters, NOTEBOOKS);
  });

  test("an existing file at the final path is replaced only when the user says so", async () => {
    const existing = join(app.home, "Taken.vesperline");
    await writeFile(existing, "");
    await app.answerDialog(join(app.home, "Taken"));
    assert.deepEqual(await save({ filters: NOTEBOOKS }), { ok: null });
    await app.answerDialog(join(app.home, "Taken"), { replace: true });
    assert.deepEqual(await save({ filters: NOTEBOOKS }), { ok: existing });
  });

  test("cancelling answers null; the open dialog answers one path or a list", async () => {
    assert.deepEqual(await save({ filters: NOTEBOOKS }), { ok: null });
    await app.answerDialog(join(app.home, "a.vesperline"));
    assert.deepEqual(await app.invoke("plugin:dialog|open", { options: { filters: NOTEBOOKS } }), {
      ok: join(app.home, "a.vesperline"),
    });
    await app.answerDialog([join(app.home, "a.png"), join(app.home, "b.webp")]);
    assert.deepEqual(await app.invoke("plugin:dialog|open", { options: { multiple: true } }), {
      ok: [join(app.home, "a.png"), join(app.home, "b.webp")],
    });
  });

  test("an argument nested thousands deep is refused at the seam and the program lives on", async () => {
    const reply = await app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      // As deep as the page's own JSON.stringify goes; the seam refuses anything past its cap.
      let deep = 0;
      for (let i = 0; i < 5000; i++) deep = [deep];
      window.__VESPERLINE__.invoke("plugin:dialog|open", { options: { multiple: false, deep } })
        .then((ok) => done({ ok }), (error) => done({ error: error.message }));`);
    assert.match(reply.error ?? "", /nested too deeply/);
    assert.equal(await app.programRunning(), true);
    assert.deepEqual(await app.invoke("next_wip_number"), { ok: 1 });
  });
});
