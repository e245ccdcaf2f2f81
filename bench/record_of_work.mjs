// Show Your Work on a long history: a notebook whose writing history holds about 50,000 records
// (RECORDS=N for another size; made through the real command gateway with gateway_driver: about
// eighteen records a save, twenty saves a day on weekdays), then, in the real program, for the
// summary and the full record: the time from the click on Make PDF to the save dialog and to the
// PDF written, the size of each file, and where the time goes (the run's steps as the page marks
// them). book_work_record is timed from the page beside the host's own time for it and a bare read
// of the rows (build/dev/bench/work_record_bench). Run through bench/record_of_work.sh.
//
//   VESPERLINE_PROGRAM=… node bench/record_of_work.mjs GATEWAY_DRIVER   (RUNS=N, default 3)
import { existsSync, statSync } from "node:fs";
import { mkdir, readdir, rm } from "node:fs/promises";
import { createRequire } from "node:module";
import { join } from "node:path";
import { REPO, startApp, waitFor } from "../tests/e2e/support/app.mjs";
import { bookDocument } from "../tests/e2e/support/book_document.mjs";
import { driveGateway } from "./program_support.mjs";

// The WebDriver client is the end-to-end tests' own.
const { By } = createRequire(join(REPO, "tests/e2e/package.json"))("selenium-webdriver");

const [driverTool] = process.argv.slice(2);
const RUNS = Number(process.env.RUNS ?? 3);
const RECORDS = Number(process.env.RECORDS ?? 50_000);
const SAVES = Math.round(RECORDS / 17.95);
const CAST = 8;

function state(save) {
  const words = (n, seed) => Array.from({ length: n }, (_, i) => `w${(seed * 31 + i * 7) % 997}`).join(" ");
  return JSON.stringify(
    bookDocument({
      workingTitle: "Long History",
      author: "Bench Writer",
      vowlet: "a steady line",
      story: { sentence: words(12, save), twoSentences: words(20, save >> 1), paragraph: words(60, save >> 2), firstLine: "" },
      cast: Array.from({ length: CAST }, (_, i) => ({
        id: `00000000-0000-4000-8000-${String(i).padStart(12, "0")}`,
        name: `Person ${i} ${words(2, save + i)}`,
        role: words(3, save * (i + 1)),
        image: null,
        position: i,
      })),
    }),
  );
}

async function makeNotebook(path, env) {
  const start = Date.UTC(2025, 0, 6, 9);
  const lines = [{ cmd: "book_create", args: { path, state: state(0), at: new Date(start).toISOString(), replace: false } }];
  // Twenty saves a day on five days of seven, in two sittings.
  let save = 0;
  for (let day = 0; save < SAVES; day++) {
    if (day % 7 >= 5) continue;
    for (let k = 0; k < 20 && save < SAVES; k++) {
      save += 1;
      const at = new Date(start + day * 86_400_000 + (k < 10 ? k : 240 + k) * 3 * 60_000).toISOString();
      const request = { state: state(save), add_images: {}, remove_images: [], changes: ["story", "cast"], pasted: k % 9 === 0 ? 80 : 0, at };
      lines.push({ cmd: "book_save", args: { path, request } });
    }
  }
  lines.push({ cmd: "book_history_check", args: { path } });
  const replies = await driveGateway(driverTool, lines, env);
  return { saves: save, records: JSON.parse(replies[replies.length - 1]).ok.entries };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// From the button to the PDF written, and to the save dialog, at most (seconds), by history size.
const GOALS = [
  { records: 50_000, written: 1.5, dialog: 1 },
  { records: 200_000, written: 5 },
];
const formFigures = {};

const app = await startApp({ fakeOpener: true });
try {
  await app.waitForPage();
  const driver = app.driver;
  const books = join(app.home, "Books");
  const records = join(app.home, "Records");
  await mkdir(books, { recursive: true });
  await mkdir(records, { recursive: true });
  const notebook = join(books, "Long History.vesperline");
  const made = await makeNotebook(notebook, { ...app.env, GATEWAY_DRIVER_OPENER_LOG: join(app.root, "driver-opened.txt") });
  console.log(`history: ${made.records} records from ${made.saves} saves`);

  await app.answerDialog(notebook);
  await app.key("ctrl+o");
  await waitFor(async () => (await driver.findElements(By.css("h1.fresh-title"))).length > 0, { what: "the cover" });

  // The host's part: book_work_record as the page calls it (the reply parsed in the page), the
  // host's own time for each call as the program logs it under test, and the page's JSON.parse of
  // the same reply's text alone: what is left is the reply's way from the host into the page.
  const pageTimes = [];
  const ownTimes = [];
  const parseTimes = [];
  for (let i = 0; i < RUNS; i++) {
    pageTimes.push(
      await driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         const began = performance.now();
         window.__VESPERLINE__.invoke("book_work_record", { path: arguments[0] }).then((reply) => {
           const took = performance.now() - began;
           window.__replyText = JSON.stringify(reply);
           done(took);
         });`,
        notebook,
      ),
    );
    ownTimes.push((await app.events()).filter((e) => e.command === "book_work_record").at(-1).took_us / 1000);
    parseTimes.push(
      await driver.executeScript(
        "const began = performance.now(); JSON.parse(window.__replyText); const took = performance.now() - began; window.__replyText = null; return took;",
      ),
    );
  }
  const [page, own, parse] = [pageTimes, ownTimes, parseTimes].map(median);
  console.log(
    `book_work_record from the page, median of ${RUNS}: ${page.toFixed(0)} ms; the host's own ${own.toFixed(0)} ms, ` +
      `the page's JSON.parse of the reply alone ${parse.toFixed(0)} ms, the rest (the reply's way into the page) ${(page - own - parse).toFixed(0)} ms`,
  );

  // The page's fetches of font files from here on are counted (the program's own scheme does not
  // show in the page's resource timing).
  await driver.executeScript(
    `window.__fontFetches = {};
     const fetchBefore = window.fetch;
     window.fetch = (input, ...rest) => {
       const file = String(input instanceof Request ? input.url : input).replace(/[?#].*$/, "").replace(/^.*\\//, "");
       if (/\\.(woff2?|ttf|otf)$/.test(file)) window.__fontFetches[file] = (window.__fontFetches[file] ?? 0) + 1;
       return fetchBefore(input, ...rest);
     };`,
  );
  const find = (css) => waitFor(async () => (await driver.findElements(By.css(css)))[0], { what: css });
  const request = join(app.testDir, "dialog-request.json");
  // The steps of a run as the page marks them, each from the end of the one before.
  const STEPS = ["flushed", "loaded", "record", "summary", "pdf", "dialog", "saved"];
  const stepTimes = () =>
    driver.executeScript(
      `const at = (name) => performance.getEntriesByName("record-of-work:" + name)[0]?.startTime;
       const names = ["begin", ...arguments[0]];
       const out = {};
       for (let i = 1; i < names.length; i++) out[names[i]] = at(names[i]) - at(names[i - 1]);
       return out;`,
      STEPS,
    );
  for (const full of [false, true]) {
    const form = full ? "full" : "summary";
    const times = [];
    const dialogTimes = [];
    const steps = [];
    let size = 0;
    for (let i = 0; i <= RUNS; i++) {
      const target = join(records, `run-${form}-${i}`);
      await rm(request, { force: true });
      await app.answerDialog(target);
      await driver.executeScript("window.__VESPERLINE__.emit('menu', 'show-your-work')");
      const dialog = await find("[role=dialog][aria-labelledby=show-work-title]");
      if (full) await (await dialog.findElement(By.css("input[value=full]"))).click();
      const button = await dialog.findElement(By.css(".button-primary"));
      const began = performance.now();
      await button.click();
      await waitFor(() => existsSync(request), { timeout: 300_000, interval: 10, what: "the save dialog" });
      const toDialog = performance.now() - began;
      await waitFor(() => existsSync(`${target}.pdf`) && statSync(`${target}.pdf`).size > 0, {
        timeout: 300_000,
        interval: 10,
        what: "the PDF",
      });
      const took = performance.now() - began;
      await waitFor(async () => !(await driver.executeScript("return document.documentElement.hasAttribute('data-busy')")), {
        timeout: 60_000,
        what: "the run to end",
      });
      size = statSync(`${target}.pdf`).size;
      if (i > 0) {
        // The first run also loads the modules and fonts.
        times.push(took);
        dialogTimes.push(toDialog);
        steps.push(await stepTimes());
      } else {
        console.log(`${form}: first run (modules and fonts loaded) ${took.toFixed(0)} ms`);
      }
    }
    console.log(
      `${form}: button to file written, median of ${RUNS}: ${median(times).toFixed(0)} ms ` +
        `(runs ${times.map((t) => t.toFixed(0)).join(", ")}); file ${(size / 1024).toFixed(1)} KiB`,
    );
    console.log(`${form}: button to save dialog, median of ${RUNS}: ${median(dialogTimes).toFixed(0)} ms`);
    formFigures[form] = { written: median(times), dialog: median(dialogTimes) };
    console.log(`${form}: steps (median ms): ${STEPS.map((step) => `${step} ${median(steps.map((s) => s[step])).toFixed(0)}`).join(", ")}`);
  }
  console.log(`files: ${(await readdir(records)).length} written`);
  // Every font file the page fetched for the records, with how often.
  const fetched = await driver.executeScript("return window.__fontFetches;");
  const fonts = Object.entries(fetched ?? {});
  console.log(
    `fonts fetched by the page over ${2 * (RUNS + 1)} records made: ${fonts.length} files, ` +
      `${fonts.reduce((sum, [, n]) => sum + n, 0)} fetches (${fonts.map(([name, n]) => `${name} ×${n}`).join(", ")})`,
  );
  const goal = GOALS.find((g) => RECORDS <= g.records);
  if (goal) {
    for (const [form, figures] of Object.entries(formFigures)) {
      console.log(
        `${form}: goals at ${goal.records} records: file written ${(figures.written / 1000).toFixed(2)} s (goal ≤ ${goal.written} s)` +
          (goal.dialog ? `, save dialog ${(figures.dialog / 1000).toFixed(2)} s (goal ≤ ${goal.dialog} s)` : ""),
      );
    }
  }
} finally {
  await rm(join(app.root, "driver-opened.txt"), { force: true });
  await app.quit();
}
