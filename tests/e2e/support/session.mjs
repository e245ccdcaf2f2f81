// The start the end-to-end files share: the program started (see app.mjs), its page loaded and,
// when a file asks, a notebook made on the start screen or a stored book written through the
// host's commands; one `quit()` ends it all.
//
//   describe("…", () => {
//     let app, pages;
//     useSession({ notebook: { title: "Night Train", author: "Ann Author" } }, (session) => ({ app, pages } = session));
//     test("…", async () => { … });
//   });
import { after, before } from "node:test";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { startApp } from "./app.mjs";
import { notebookPage } from "./notebook.mjs";

/**
 * Starts the program and waits for its page. Besides startApp's options (`accessibilityBus`,
 * `windowManager`, `fakeOpener`, `root`, `screen`, `program`):
 *  - `folder`: a folder made under the home folder for the notebook (`session.folder`);
 *  - `file`: the notebook file's name in that folder, or in the home folder (`session.file`);
 *  - `notebook`: {title, author, style} made on the start screen at `session.file` (by default
 *    "TITLE.vesperline"); an author or style not given is left as the form has it;
 *  - `book`: {document, at}: the stored book document (its JSON text, or the object) written at
 *    `session.file` with book_create, at the time `at`;
 *  - `focus`: window main gets the keyboard focus.
 * Answers the session: {app, driver, pages (notebookPage), home, folder, file}, `atEnd(fn)` to
 * add a clean-up that runs before the program ends, and `quit(options)` (app.quit's options),
 * which ends everything. A start that fails ends what it started.
 */
export async function startSession({ folder, file, notebook, book, focus = false, ...appOptions } = {}) {
  const app = await startApp(appOptions);
  const ends = [];
  const session = {
    app,
    driver: app.driver,
    pages: notebookPage(app),
    home: app.home,
    atEnd: (end) => ends.push(end),
    async quit(options) {
      try {
        for (const end of ends.splice(0).reverse()) await end();
      } finally {
        await app.quit(options);
      }
    },
  };
  try {
    await app.waitForPage();
    const where = folder ? join(app.home, folder) : app.home;
    if (folder) {
      await mkdir(where, { recursive: true });
      session.folder = where;
    }
    const name = file ?? (notebook ? `${notebook.title}.vesperline` : undefined);
    if (name) session.file = join(where, name);
    if (book) {
      const created = await app.invoke("book_create", { path: session.file, state: book.document, at: book.at, replace: false });
      if (created.ok !== session.file) throw new Error(`book_create: ${created.error ?? JSON.stringify(created)}`);
    }
    if (notebook) await session.pages.createNotebook(notebook.title, notebook.author, notebook.style, session.file);
    if (focus) await app.focusWindow(await app.windowId());
  } catch (error) {
    await session.quit();
    throw error;
  }
  return session;
}

/**
 * Starts a session (see startSession) before the tests of the enclosing block and ends it after
 * them. `ready(session)` runs once it has started: the place to take its parts into the block's
 * variables and make what the block's tests need besides. Answers the session object, filled in
 * once it has started.
 */
export function useSession(options = {}, ready = () => undefined) {
  const session = {};
  before(async () => {
    Object.assign(session, await startSession(options));
    await ready(session);
  });
  after(() => session.quit?.());
  return session;
}
