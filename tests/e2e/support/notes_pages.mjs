// The notes pages as the end-to-end files that use them see them: helpers bound to one running
// program, a note editor's HTML, and a session with a new notebook whose notes pages are shown.
import { readdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { By } from "selenium-webdriver";
import { waitFor } from "./app.mjs";
import { notebookPage } from "./notebook.mjs";
import { useSession } from "./session.mjs";

/** Whether a file under `folder` holds `text` (as UTF-8 or, as web storage keeps it, UTF-16). */
export async function dataHolds(folder, text) {
  const forms = [Buffer.from(text, "utf8"), Buffer.from(text, "utf16le")];
  for (const entry of await readdir(folder, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const bytes = await readFile(join(entry.parentPath ?? entry.path, entry.name)).catch(() => Buffer.alloc(0));
    if (forms.some((form) => bytes.includes(form))) return true;
  }
  return false;
}

/** Helpers bound to one running program. */
export function pageOf(app) {
  const driver = app.driver;
  const all = (css) => driver.findElements(By.css(css));
  const { find, withText, notesByBoard, texts } = notebookPage(app);
  const typeKeys = (...keys) => driver.actions({ async: true }).sendKeys(...keys).perform();
  const section = async (name) => {
    await (await withText(".notes-page-link", name)).click();
    await waitFor(async () => (await (await find(".notes-page-title")).getAttribute("textContent")) === name, { what: `section ${name}` });
  };
  const windowShot = (name) => app.windowShot(name);
  return { driver, all, find, withText, notesByBoard, texts, typeKeys, section, windowShot };
}

/** The HTML of a note editor (the first on the page by default), as the editor reports it. */
export const editorHtml = (driver, css = ".note-text") =>
  driver.executeScript(
    "const e = document.querySelector(arguments[0]).editor; const h = e.getHTML(); return h === '<p></p>' ? '' : h;",
    css,
  );

/**
 * A session (see useSession) with the new notebook "Lantern Street" open on its notes pages;
 * `ready({ session, app, file, page })` gets its parts, `page` being pageOf(app).
 */
export function useNotesSession(ready) {
  const session = useSession({ notebook: { title: "Lantern Street" } }, async (started) => {
    const page = pageOf(started.app);
    await started.pages.openNotes();
    await page.find(".notes-pages");
    ready({ session, app: started.app, file: started.file, page });
  });
  return session;
}
