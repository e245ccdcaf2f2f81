// The page, the embedded document and the command bridge in the real program.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { copyFile, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { PROGRAM } from "./support/app.mjs";
import { startSession, useSession } from "./support/session.mjs";

// Opens a notebook whose reply is over a megabyte, with a small command sent right after it, and
// checks that the reply arrives whole and before the small one's; answers the program's record of
// how the large reply was sent.
async function openLargeNotebook(app) {
  const path = join(app.home, "Large.vesperline");
  const at = "2026-03-01T10:00:00.000Z";
  // Quotes, backslashes, line breaks, a NUL, characters beyond the BMP and the line separator.
  const body = 'Salt "Road" \\ \n \u0000 ü 🌊 \u2028 — '.repeat(40000);
  const state = JSON.stringify({ workingTitle: "Large", notes: [{ id: "n1", body }] });
  const image = `data:image/webp;base64,${Buffer.alloc(90000, 7).toString("base64")}`;
  assert.ok("ok" in (await app.invoke("book_create", { path, state, at, replace: true })));
  const saved = await app.invoke("book_save", {
    path,
    request: { state, add_images: { "pic-1": image }, remove_images: [], changes: ["everything"], pasted: 0, at },
  });
  assert.ok(!saved.error, saved.error);
  const result = await app.driver.executeAsyncScript(
    `const [path, at, done] = arguments;
     const order = [];
     const open = window.__VESPERLINE__.invoke("book_open", { path, at }).then((reply) => (order.push("open"), reply));
     const list = window.__VESPERLINE__.invoke("recent_books", {}).then(() => order.push("list"));
     Promise.all([open, list]).then(([reply]) => done({ order, reply }), (error) => done({ error: error.message }));`,
    path,
    at,
  );
  assert.equal(result.error, undefined);
  assert.deepEqual(result.order, ["open", "list"]);
  assert.equal(result.reply.state, state);
  assert.deepEqual(result.reply.images, { "pic-1": image });
  return (await app.events()).filter((event) => "reply_bytes" in event);
}

describe("the page and the bridge", () => {
  let app;
  useSession({}, (session) => ({ app } = session));

  test("the page is the embedded document, served under the program's own scheme", async () => {
    const page = await app.driver.executeScript("return { url: location.href, title: document.title, secure: isSecureContext }");
    assert.equal(page.url, "vesperline://app/index.html");
    // The document's own title, or the start screen's once it has named itself.
    assert.ok(["VESPERLINE", "Your Notebooks · VESPERLINE"].includes(page.title), page.title);
    assert.equal(page.secure, true);
    await app.screenshot("bridge-page");
  });

  test("files come with their content types, missing ones with a 404", async () => {
    const answers = await app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      Promise.all(["/index.html", "/no/such/file.js", "/../index.html"].map(async (path) => {
        const response = await fetch(path);
        return { path, status: response.status, type: response.headers.get("content-type"), text: await response.text() };
      })).then(done, (error) => done(String(error)));`);
    assert.deepEqual(answers[0].status, 200);
    assert.equal(answers[0].type, "text/html; charset=utf-8");
    assert.match(answers[0].text, /<title>VESPERLINE<\/title>/);
    assert.equal(answers[1].status, 404);
    assert.equal(answers[2].status, 200, "a path cannot climb above the document's root");
  });

  test("scripts, style sheets, fonts and pictures of the document come with their types", async () => {
    const types = await app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const urls = [...document.querySelectorAll("script[type=module][src], link[rel=stylesheet][href]")]
        .map((element) => element.src || element.href);
      (async () => {
        // The style sheet names the fonts and pictures.
        for (const sheet of urls.filter((url) => url.endsWith(".css"))) {
          const text = await (await fetch(sheet)).text();
          for (const match of text.matchAll(/url\\(["']?([^"')]+)["']?\\)/g)) {
            if (!match[1].startsWith("data:")) urls.push(new URL(match[1], sheet).href);
          }
        }
        const pairs = await Promise.all(urls.map(async (url) => [new URL(url).pathname, (await fetch(url)).headers.get("content-type")]));
        return Object.fromEntries(pairs);
      })().then(done, (error) => done(String(error)));`);
    const expected = { ".js": "text/javascript", ".css": "text/css; charset=utf-8", ".woff2": "font/woff2",
      ".woff": "font/woff", ".webp": "image/webp", ".png": "image/png", ".jpg": "image/jpeg" };
    const seen = new Set();
    for (const [path, type] of Object.entries(types)) {
      const extension = path.slice(path.lastIndexOf("."));
      if (!(extension in expected)) continue;
      assert.equal(type, expected[extension], path);
      seen.add(extension);
    }
    for (const extension of [".js", ".css", ".woff2", ".woff"]) assert.ok(seen.has(extension), `no ${extension} file seen`);
  });

  test("application commands go to the gateway and come back as JSON", async () => {
    assert.deepEqual(await app.invoke("next_wip_number"), { ok: 1 });
    assert.deepEqual(await app.invoke("recent_books"), { ok: [] });
  });

  test("an unknown command is rejected with its name", async () => {
    for (const name of ["recent_book", "book_Open", ""]) {
      assert.deepEqual(await app.invoke(name), { error: `Command ${name} not found` });
    }
  });

  test("a command name holding a NUL is no command, not the name before it", async () => {
    const reply = await app.invoke("next_wip_number\u0000x");
    // The error text reaches the page whole, the NUL shown as the replacement character.
    assert.equal(reply.error, "Command next_wip_number\ufffdx not found");
  });

  test("a long text handed to the host piece by piece arrives whole, its unchanged pieces from the call before", async () => {
    const path = join(app.home, "Spliced.vesperline");
    const at = "2026-03-01T10:00:00.000Z";
    assert.ok("ok" in (await app.invoke("book_create", { path, state: JSON.stringify({ workingTitle: "" }), at, replace: true })));
    // Sends the pieces whose places `changed` names, beside the arguments, and reads the state back.
    const saveAndRead = (pieces, changed, call, base) =>
      app.driver.executeAsyncScript(
        `const [path, pieces, changed, call, base, at, done] = arguments;
         const bridge = window.__VESPERLINE__;
         const args = { path, request: { add_images: {}, remove_images: [], changes: ["everything"], pasted: 0, at } };
         const text = { keys: pieces.map(([key]) => key).join("\\n"), changed: changed.flatMap((i) => [i, pieces[i][1]]), call, base };
         bridge.invokeWithText("book_save", args, text)
           .then((answer) => (answer.resend ? "resend" : bridge.invoke("book_open", { path, at }).then((reply) => reply.state)))
           .then(done, (error) => done("failed: " + error.message));`,
        path,
        pieces,
        changed,
        call,
        base,
        at,
      );
    // Quotes, backslashes, line breaks, a NUL, characters beyond the BMP and the line separator.
    const title = JSON.stringify('Salt "Road" \\ \n \u0000 ü 🌊 \u2028 end');
    const note = JSON.stringify({ body: "a long note ".repeat(20000) });
    const book = (name) => [["{", '{"workingTitle":'], ["t", name], ["n", ',"notes":['], ["n#0", note], ["n#1", `,${note}`], ["}", "]}"]];
    const every = [0, 1, 2, 3, 4, 5];
    assert.equal(await saveAndRead(book(title), every, "e2e-1", ""), `{"workingTitle":${title},"notes":[${note},${note}]}`);
    // The next save sends only the title: the notes come from the pieces the host holds.
    assert.equal(await saveAndRead(book('"Salt"'), [1], "e2e-2", "e2e-1"), `{"workingTitle":"Salt","notes":[${note},${note}]}`);
    // A lone surrogate in the book reaches the state text escaped, and the text arrives as it is.
    const escaped = '"lone \\udc00 x"';
    assert.equal(await saveAndRead(book(escaped), [1], "e2e-3", "e2e-2"), `{"workingTitle":${escaped},"notes":[${note},${note}]}`);
    // Pieces left out from a call the host does not hold: nothing runs, and the page is told to
    // send every piece; after that the host holds nothing to build on.
    assert.equal(await saveAndRead(book('"Gone"'), [1], "e2e-4", "e2e-9"), "resend");
    assert.equal(await saveAndRead(book('"Gone"'), [1], "e2e-5", "e2e-3"), "resend");
    assert.equal(await saveAndRead(book('"Back"'), every, "e2e-6", ""), `{"workingTitle":"Back","notes":[${note},${note}]}`);
    // A raw one in the text itself has no UTF-8 form: it cannot cross in pieces, and the same
    // arguments sent whole are refused.
    assert.match(await saveAndRead(book('"lone \udc00 x"'), [1], "e2e-7", "e2e-6"), /^failed: a piece of a long text is a well-formed text/);
    const whole = await app.driver.executeAsyncScript(
      `const [path, at, done] = arguments;
       const request = { state: '{"workingTitle":"lone \udc00 x"}', add_images: {}, remove_images: [], changes: [], pasted: 0, at };
       window.__VESPERLINE__.invoke("book_save", { path, request }).then(() => done("saved"), (error) => done("failed: " + error.message));`,
      path,
      at,
    );
    assert.match(whole, /^failed: invalid args `path` for command `book_save`/);
  });

  test("a reply over a megabyte reaches the page through shared memory, whole and in its turn", async () => {
    const sent = await openLargeNotebook(app);
    assert.equal(sent.length, 1);
    assert.equal(sent[0].shared, true);
    assert.ok(sent[0].reply_bytes > 1 << 20);
  });

  test("shell commands outside the allow-list are refused; granted ones answer", async () => {
    for (const name of ["plugin:window|close", "plugin:dialog|message", "plugin:dialog|ask", "plugin:shell|execute", "plugin:window"]) {
      const reply = await app.invoke(name, { label: "main" });
      assert.ok(reply.error, `${name} must be refused`);
      assert.doesNotMatch(reply.error, /not found/);
    }
    assert.deepEqual(await app.invoke("plugin:app|version"), { ok: "0.6.0" });
    const unbuilt = await app.invoke("plugin:tray|new");
    assert.match(unbuilt.error, /tray\.new is not available in this build/);
  });

  test("open_url takes only mail, telephone and web addresses", async () => {
    for (const url of ["file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "vesperline://app/index.html"]) {
      const reply = await app.invoke("plugin:opener|open_url", { url });
      assert.equal(reply.error, `Not allowed to open url ${url}`);
    }
    const missing = await app.invoke("plugin:opener|open_url", {});
    assert.match(missing.error, /missing required key url/);
  });
});

describe("the program without its extension of the web process", () => {
  let app;
  let folder;
  before(async () => {
    // The program alone in a folder: no "web-extension" folder beside it, and none installed.
    folder = await mkdtemp(join(tmpdir(), "vesperline-alone-"));
    const program = join(folder, "vesperline");
    await copyFile(PROGRAM, program);
    ({ app } = await startSession({ program }));
  });
  after(async () => {
    await app?.quit();
    if (folder) await rm(folder, { recursive: true, force: true });
  });

  test("a reply over a megabyte reaches the page the ordinary way, whole and in its turn", async () => {
    const sent = await openLargeNotebook(app);
    assert.ok(sent.length <= 1);
    assert.ok(sent.every((event) => event.shared === false));
  });
});
