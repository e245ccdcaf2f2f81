// Opening a notebook with pictures in the real program: a 1 MB book with 20 pictures of 200 KB
// (a 6.4 MB reply). Prints, from one run: the page's whole invoke("book_open") beside the host's
// own time for the same calls (as the program logs it under test), back to back and a second
// apart, with the page's JSON.parse of the reply's text alone beside them, for that book and for one whose notes hold accented letters and dashes; File → Open until the cover shows, with its ratios; then the web process's resident
// memory after the first and the tenth of ten opens of the notebook (each open replaces the book
// open before).
//
//   VESPERLINE_PROGRAM=… node bench/open_notebook.mjs      (ROUNDS=N, default 8)
import { readdir, readFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { join } from "node:path";
import { REPO, startApp, waitFor } from "../tests/e2e/support/app.mjs";
import { bookDocument } from "../tests/e2e/support/book_document.mjs";
import { takeOpenTime, watchFileOpens } from "./program_support.mjs";

const { By } = createRequire(join(REPO, "tests/e2e/package.json"))("selenium-webdriver");
const ROUNDS = Number(process.env.ROUNDS ?? 8);
const AT = "2026-03-01T10:00:00.000Z";
const PACED_GAP = 1000;

// `accented`: the notes' words joined by a dash and an accented word, as a writer's notes are;
// otherwise ASCII alone.
function notebook(title, accented = false) {
  const words = (n, seed) => Array.from({ length: n }, (_, i) => `w${(seed * 31 + i * 7) % 997}`).join(accented ? " — café " : " ");
  const state = bookDocument({
    workingTitle: title,
    author: "Bench Writer",
    cast: Array.from({ length: 20 }, (_, i) => ({ id: `c${i}`, name: `Person ${i}`, role: "", image: `pic-${i}`, position: i })),
    notes: Array.from({ length: 500 }, (_, i) => ({ id: `n${i}`, title: `Note ${i}`, body: words(300, i) })),
  });
  const images = {};
  for (let i = 0; i < 20; i += 1) {
    const bytes = Buffer.alloc(200 * 1024);
    for (let k = 0; k < bytes.length; k += 1) bytes[k] = (k * 31 + i * 7 + (k >> 9)) & 255;
    images[`pic-${i}`] = `data:image/webp;base64,${bytes.toString("base64")}`;
  }
  return { state: JSON.stringify(state), images };
}

const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page's whole invoke("book_open") and, for each call, the host's own time for it as the
// program logs it under test (the command alone, from its arguments to its reply's text); `gap`
// ms between calls.
async function pageAndHostTimes(app, path, rounds, gap) {
  const { driver } = app;
  const times = [];
  const host = [];
  for (let i = 0; i < rounds + 1; i += 1) {
    const took = await driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const start = performance.now();
       window.__VESPERLINE__.invoke("book_open", { path: arguments[0], at: arguments[1] })
         .then((reply) => done(reply && typeof reply.state === "string" ? performance.now() - start : -1), () => done(-1));`,
      path,
      AT,
    );
    if (took < 0) throw new Error("book_open failed in the page");
    const own = (await app.events()).filter((e) => e.command === "book_open").at(-1);
    if (i > 0) {
      times.push(took);
      host.push(own.took_us / 1000);
    }
    await pause(gap);
  }
  return { page: median(times), host: median(host) };
}

// The floor within the page: JSON.parse of the same reply's text alone, as the bridge parses it
// once it has arrived; `gap` ms between parses.
async function pageParseTimes(app, path, rounds, gap) {
  const { driver } = app;
  await driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__VESPERLINE__.invoke("book_open", { path: arguments[0], at: arguments[1] })
       .then((reply) => { window.__replyText = JSON.stringify(reply); done(); }, () => done());`,
    path,
    AT,
  );
  const times = [];
  for (let i = 0; i < rounds; i += 1) {
    times.push(await driver.executeScript(
      "const start = performance.now(); const value = JSON.parse(window.__replyText); return value.state ? performance.now() - start : -1;",
    ));
    await pause(gap);
  }
  await driver.executeScript("window.__replyText = null");
  if (times.some((t) => t < 0)) throw new Error("the reply's text did not parse in the page");
  return median(times);
}

async function webProcessRss(display) {
  let total = 0;
  for (const pid of await readdir("/proc")) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      const comm = (await readFile(`/proc/${pid}/comm`, "utf8")).trim();
      if (comm !== "WebKitWebProces") continue;
      const environ = await readFile(`/proc/${pid}/environ`, "utf8");
      if (!environ.split("\0").includes(`DISPLAY=${display}`)) continue;
      const status = await readFile(`/proc/${pid}/status`, "utf8");
      total += Number(/VmRSS:\s+(\d+)/.exec(status)[1]);
    } catch {
      // gone meanwhile
    }
  }
  return total / 1024;
}

const app = await startApp();
try {
  await app.waitForPage();
  await app.driver.manage().setTimeouts({ script: 240_000 });
  const driver = app.driver;
  const books = {};
  for (const [title, accented] of [["Open Bench A", false], ["Open Bench B", false], ["Open Bench Accented", true]]) {
    const path = join(app.home, `${title}.vesperline`);
    const { state, images } = notebook(title, accented);
    const made = await app.invoke("book_create", { path, state, at: AT, replace: true });
    if (made.error) throw new Error(made.error);
    const saved = await app.invoke("book_save", {
      path,
      request: { state, add_images: images, remove_images: [], changes: ["everything"], pasted: 0, at: AT },
    });
    if (saved.error) throw new Error(saved.error);
    books[title] = path;
  }
  const pathA = books["Open Bench A"];

  // Back to back, and a second apart (as a user's opens are, after the memory of the last one
  // has been given back).
  const figures = {};
  for (const [name, gap] of [["back to back", 0], ["a second apart", PACED_GAP]]) {
    figures[name] = await pageAndHostTimes(app, pathA, ROUNDS, gap);
  }
  const parse = {};
  for (const [name, gap] of [["back to back", 0], ["a second apart", PACED_GAP]]) {
    parse[name] = await pageParseTimes(app, pathA, ROUNDS, gap);
  }
  const accented = {};
  for (const [name, gap] of [["back to back", 0], ["a second apart", PACED_GAP]]) {
    accented[name] = await pageAndHostTimes(app, books["Open Bench Accented"], ROUNDS, gap);
  }

  const coverTitle = async () => {
    const found = await driver.findElements(By.css("h1.fresh-title"));
    return found[0] ? found[0].getAttribute("textContent") : null;
  };
  await watchFileOpens(driver);
  const opens = [];
  const inPage = [];
  const rss = [];
  for (let i = 0; i < 10; i += 1) {
    const title = i % 2 === 0 ? "Open Bench A" : "Open Bench B";
    await app.answerDialog(books[title]);
    await driver.executeScript("window.__openTitle = arguments[0]", title);
    const start = performance.now();
    await app.key("ctrl+o");
    await waitFor(async () => (await coverTitle()) === title, { interval: 5, what: `the cover of ${title}` });
    opens.push(performance.now() - start);
    const inThePage = await takeOpenTime(driver);
    if (inThePage !== null) inPage.push(inThePage);
    await new Promise((r) => setTimeout(r, 1500));
    rss.push(await webProcessRss(app.display));
  }
  const p = figures["back to back"].page;
  const o = median(opens.slice(1));
  const q = median(inPage.slice(1));
  console.log(`reply: ${(notebook("x").state.length / 1e6).toFixed(2)} MB state + 20 pictures of 200 KB`);
  for (const [name, { page, host }] of Object.entries(figures)) {
    console.log(`${name}: host's own book_open median ${host.toFixed(1)} ms, page's invoke("book_open") median ${page.toFixed(1)} ms  (${(page / host).toFixed(2)}× the host's)`);
    console.log(`  the page's JSON.parse of that reply's text alone: median ${parse[name].toFixed(1)} ms  (${(parse[name] / host).toFixed(2)}× the host's)`);
  }
  console.log(`the same with accented notes (${(notebook("x", true).state.length / 1e6).toFixed(2)} MB state):`);
  for (const [name, { page, host }] of Object.entries(accented)) {
    console.log(`  ${name}: host's own book_open median ${host.toFixed(1)} ms, page's invoke("book_open") median ${page.toFixed(1)} ms  (${(page / host).toFixed(2)}× the host's)`);
  }
  console.log(`File → Open until the cover:      median ${q.toFixed(1)} ms  (${(q / p).toFixed(2)}× the back-to-back invoke, ${(q / figures["a second apart"].page).toFixed(2)}× the paced one; in the page, from the menu's event, the dialog's answer included)`);
  console.log(`  the same from outside:          median ${o.toFixed(1)} ms  (includes xdotool's key press and WebDriver's polling)`);
  console.log(`web process resident memory after open 1: ${rss[0].toFixed(0)} MiB, after open 10: ${rss[9].toFixed(0)} MiB (each: ${rss.map((v) => v.toFixed(0)).join(" ")})`);
} finally {
  await app.quit();
}
