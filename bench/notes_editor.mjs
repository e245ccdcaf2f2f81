// The notes editor in the real program's web view: the time to apply one typed character in the
// middle of a note (with the HTML the editor then reports to the book), and to write the whole
// note's HTML from scratch, for a note of 50 paragraphs beside one of 5,000. Medians of RUNS rounds (default 40). Run from the repository:
//   node bench/notes_editor.mjs   (needs build/dev; uses the end-to-end harness in tests/e2e)
// The same two costs under jsdom: cd web && npx vitest bench --run src/notes/editor/notesEditor.bench.ts
import { join } from "node:path";
import { By } from "../tests/e2e/node_modules/selenium-webdriver/index.js";
import { startApp, waitFor } from "../tests/e2e/support/app.mjs";

const RUNS = Number(process.env.RUNS ?? 40);

const MEASURE = `
  const [size, runs] = arguments;
  const editor = document.querySelector('.note-text').editor;
  const line = (i) => '<p>Line ' + i + ': the <strong>harbour</strong> smelled of tar and <em>old rope</em>, and nobody said why.</p>';
  editor.commands.setContent(Array.from({ length: size }, (_, i) => line(i)).join(''), { emitUpdate: false });
  let middle = 0;
  editor.state.doc.forEach((node, offset, index) => { if (index === Math.floor(size / 2)) middle = offset + 1 + node.content.size; });
  editor.commands.setTextSelection(middle);
  const median = (list) => list.sort((a, b) => a - b)[Math.floor(list.length / 2)];
  const typed = [], written = [];
  for (let i = 0; i < runs; i += 1) {
    let start = performance.now();
    editor.view.dispatch(editor.state.tr.insertText('x'));
    typed.push(performance.now() - start);
    start = performance.now();
    editor.getHTML();
    written.push(performance.now() - start);
  }
  return { typed: median(typed), written: median(written) };`;

const app = await startApp();
try {
  await app.waitForPage();
  const { driver } = app;
  const click = async (css, text) => {
    const element = await waitFor(async () => {
      for (const candidate of await driver.findElements(By.css(css))) {
        if ((await candidate.getAttribute("textContent")).includes(text)) return candidate;
      }
      return null;
    }, { what: css });
    await element.click();
  };
  await (await waitFor(async () => (await driver.findElements(By.css(".start-title")))[0])).sendKeys("Bench");
  await app.answerDialog(join(app.home, "Bench.vesperline"));
  await click(".start-actions button", "");
  await click(".fresh-intro button", "");
  await click("button", "Skip for now");
  await click(".places-item", "Board");
  await click(".places-item", "Notebook");
  await waitFor(async () => (await driver.findElements(By.css(".note-text")))[0], { what: "the editor" });
  for (const size of [50, 5_000]) {
    const { typed, written } = await driver.executeScript(MEASURE, size, RUNS);
    console.log(`${String(size).padStart(5)} paragraphs: one typed character, reported ${typed.toFixed(2)} ms; whole HTML from scratch ${written.toFixed(2)} ms`);
  }
} finally {
  await app.quit();
}
