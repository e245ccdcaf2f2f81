// Large books in the real program: File → Open until the cover shows, for notebooks whose state is
// about 1, 10 and 50 MB (notes of long paragraphs; made through the real command gateway with
// gateway_driver), each open beside the host's own time for its book_open (as the program logs it
// under test), and the 50 MB figures over the 10 MB ones (linear growth is 5). Each sized book is
// opened ROUNDS times, a small book opened between, so every open is a real one. The host's open
// and save alone are in build/dev/bench/large_book_bench. Run through bench/large_book.sh.
//
//   VESPERLINE_PROGRAM=… node bench/large_book.mjs GATEWAY_DRIVER      (ROUNDS=N, default 3)
import { join } from "node:path";
import { createRequire } from "node:module";
import { REPO, startApp, waitFor } from "../tests/e2e/support/app.mjs";
import { bookDocument } from "../tests/e2e/support/book_document.mjs";
import { driveGateway, takeOpenTime, watchFileOpens } from "./program_support.mjs";

const { By } = createRequire(join(REPO, "tests/e2e/package.json"))("selenium-webdriver");
const [driverTool] = process.argv.slice(2);
const ROUNDS = Number(process.env.ROUNDS ?? 3);
const SIZES_MB = [1, 10, 50];
const AT = "2026-03-01T10:00:00.000Z";

// A book of about `mb` MB: notes of six paragraphs of words, as a writer's research notes are.
function bookOfSize(title, mb) {
  const words = (n, seed) => Array.from({ length: n }, (_, i) => `w${(seed * 31 + i * 7) % 997}`).join(" ");
  const body = (seed) => Array.from({ length: 6 }, (_, p) => `<p>${words(80, seed + p)}</p>`).join("");
  const noteSize = body(0).length + 200;
  const count = Math.round((mb * 1e6) / noteSize);
  return JSON.stringify(
    bookDocument({
      workingTitle: title,
      author: "Bench Writer",
      notes: Array.from({ length: count }, (_, i) => ({ id: `n${i}`, kind: "thoughts", title: `Note ${i}`, body: body(i), position: i })),
    }),
  );
}

const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];

const app = await startApp();
try {
  await app.waitForPage();
  const driver = app.driver;
  const books = { small: join(app.home, "Small Book.vesperline") };
  const lines = [{ cmd: "book_create", args: { path: books.small, state: bookOfSize("Small Book", 0.01), at: AT, replace: true } }];
  for (const mb of SIZES_MB) {
    books[mb] = join(app.home, `Book ${mb} MB.vesperline`);
    lines.push({ cmd: "book_create", args: { path: books[mb], state: bookOfSize(`Book ${mb} MB`, mb), at: AT, replace: true } });
  }
  await driveGateway(driverTool, lines, { ...app.env, GATEWAY_DRIVER_OPENER_LOG: join(app.root, "driver-opened.txt") });

  await watchFileOpens(driver);
  const coverTitle = async () => {
    const found = await driver.findElements(By.css("h1.fresh-title"));
    return found[0] ? found[0].getAttribute("textContent") : null;
  };
  async function fileOpen(path, title) {
    await app.answerDialog(path);
    await driver.executeScript("window.__openTitle = arguments[0]", title);
    await app.key("ctrl+o");
    await waitFor(async () => (await coverTitle()) === title, { timeout: 300_000, interval: 5, what: `the cover of ${title}` });
    const cover = await takeOpenTime(driver);
    const host = (await app.events()).filter((e) => e.command === "book_open").at(-1);
    return { cover, host: host.took_us / 1000 };
  }

  const figures = {};
  for (const mb of SIZES_MB) {
    const covers = [];
    const hosts = [];
    for (let i = 0; i < ROUNDS; i += 1) {
      await fileOpen(books.small, "Small Book");
      const { cover, host } = await fileOpen(books[mb], `Book ${mb} MB`);
      covers.push(cover);
      hosts.push(host);
    }
    figures[mb] = { cover: median(covers), host: median(hosts) };
    console.log(
      `${mb} MB: File → Open until the cover, median of ${ROUNDS}: ${figures[mb].cover.toFixed(0)} ms ` +
        `(runs ${covers.map((t) => t.toFixed(0)).join(", ")}); the host's own book_open ${figures[mb].host.toFixed(0)} ms`,
    );
  }
  const growth = (key) => (figures[50][key] / figures[10][key]).toFixed(2);
  console.log(`50 MB over 10 MB: File → Open until the cover ${growth("cover")}×, the host's book_open ${growth("host")}× (linear: 5)`);
} finally {
  await app.quit();
}
