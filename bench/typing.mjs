// Typing in the real program beside a bare page in the same web view, with a notebook whose
// state is about 1 MB (60 cast members, 30 places, 20 pictures, a note of 5,000 paragraphs).
// For each field (the story's first step, its last step that the nutshell shows and follows, a
// cast member's name, a place's description) and for
// the note, KEYS real key presses (WebDriver key actions, GAP ms apart) go to the program and
// then to a bare page with the same field: a plain text area or input of the same size and font,
// or a plain contenteditable holding the same 5,000 paragraphs in a scrolling box of the note's
// size. Each field first takes 10 keys that are not measured (typing that goes on is measured,
// with the page's script compiled; SETTLE=N types N keys more before them, in runs of KEYS each
// taken out again with one Backspace, so that the script has run longer while the text typed
// into, and what the page draws of it, stays the same).
// Printed for each, program beside bare page, with the ratio:
//   keydown → frame: median time from the key's event to the end of the first frame that shows
//     the character (the frame's rendering done, measured by a message posted from its
//     animation-frame callback);
//   longest frame gap: the longest time between two animation frames while typing (a second
//     run of the keys, with an animation-frame loop that the first run has not);
//   CPU per key: the web process's CPU time (all its threads, /proc) from the first key to
//     400 ms after the last one, less than the autosave's 800 ms, over the number of keys.
// And where a key's time goes: queued before its keydown ran, keydown to the end of its input
// event (the page's handlers and their microtasks), from there to the frame, and the frame's
// style, layout and paint; and the CPU the page takes with no key coming (its timers, observers
// and animations), over the time of one key: on the first field of a page this takes in the end
// of the engine's own fade of the overlay scroll bars it shows as a page with scrolling areas
// appears (about 3 s at 60 frames a second, on a bare page with scrolling boxes as well), which
// no key starts again. Then, over a few more keys typed with a probe that
// walks React's tree (so not in the timed runs): the components React drew in the key's own
// handling (a component counts when it ran, found by its fiber being a new one with work done);
// and what the page's keydown listeners take for a key that types nothing (Shift), from 500 such
// events dispatched to the field, beside the bare page's.
//
// The bare page is the program's own web view with its document replaced (document.open), after
// a reload, so it has the program's settings (spell checking, compositing, window size, fonts)
// and none of its script's state: the engine's own cost for the same field, the floor.
//
// To find where the time goes: PROBES='{"name": "css", …}' measures each field of the program again
// with each style sheet put into its page (switching one thing off at a time; "js:DO||UNDO" runs
// the script DO before and UNDO after instead); PERF=DIR records the
// web process with perf during each measured run of keys and each idle time (DIR/<field>-<side>.data);
// DAMAGE=1 watches the window's damaged rectangles beside them (bench/damage_log.c, built on first
// use) and prints the area the window was drawn in per key (DAMAGE_VERBOSE=1: each rectangle).
//
//   VESPERLINE_PROGRAM=… node bench/typing.mjs      (KEYS=30, GAP=120, SETTLE=0, ONLY=story,shown,name,description,note)
import { execFileSync, spawn } from "node:child_process";
import { createRequire } from "node:module";
import { mkdir, readdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { REPO, startApp, waitFor } from "../tests/e2e/support/app.mjs";
import { bookDocument } from "../tests/e2e/support/book_document.mjs";

const { By, Key } = createRequire(join(REPO, "tests/e2e/package.json"))("selenium-webdriver");
const KEYS = Number(process.env.KEYS ?? 30);
const GAP = Number(process.env.GAP ?? 120);
const AT = "2026-03-01T10:00:00.000Z";
const TITLE = "Typing Bench";
const PARAGRAPHS = 5_000;
const PICTURES = 20;
const TAIL_MS = 400;
const IDLE_MS = 3000;
const WARM_UP_KEYS = 10;
const SETTLE_KEYS = Number(process.env.SETTLE ?? 0);
const PROBED_KEYS = 5;
const PROBES = Object.entries(JSON.parse(process.env.PROBES ?? "{}"));
const SELECT_TYPED = `
  const [selector, length] = arguments;
  const field = document.querySelector(selector);
  if (!("value" in field) || field.value.length <= length) return false;
  field.focus({ preventScroll: true });
  field.setSelectionRange(length, field.value.length);
  return true;`;
const SET_PROBE = `let s = document.getElementById("typing-probe");
  if (!s) { s = document.createElement("style"); s.id = "typing-probe"; document.head.append(s); }
  s.textContent = arguments[0];`;
const TYPED = "the harbour smelled of tar and old rope ";

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];

const words = (n, seed) => Array.from({ length: n }, (_, i) => `w${(seed * 31 + i * 7) % 997}`).join(" ");
const noteLine = (i) => `<p>Line ${i}: the <strong>harbour</strong> smelled of tar and <em>old rope</em>, and nobody said why.</p>`;
const longNote = Array.from({ length: PARAGRAPHS }, (_, i) => noteLine(i)).join("");

// The notebook: every card, section note and card note filled, the thoughts holding the long note.
function largeState() {
  const card = (prefix, i) => ({
    id: `${prefix}${i}`,
    createdAt: AT,
    updatedAt: AT,
    name: `${prefix === "c" ? "Person" : "Place"} ${i}`,
    role: words(8, i),
    image: i < PICTURES / 2 ? `pic-${prefix}${i}` : null,
    position: i,
  });
  const cast = Array.from({ length: 60 }, (_, i) => ({
    ...card("c", i),
    playedBy: "",
    wantsMost: words(20, i),
    internalConflict: words(20, i + 1),
    externalConflict: words(20, i + 2),
  }));
  const world = Array.from({ length: 30 }, (_, i) => ({ ...card("p", i), description: `${words(120, i)}\n\n${words(80, i + 3)}` }));
  const note = (id, kind, title, body, linkedCardId = null) => ({
    id,
    createdAt: AT,
    updatedAt: AT,
    kind,
    title,
    body,
    position: 0,
    open: false,
    linkedCardId,
  });
  const sections = ["synopsis", "outline", "characters", "setting", "open_questions"].map((kind) =>
    note(`s-${kind}`, kind, kind, `<p>${words(60, kind.length)}</p>`),
  );
  const cardNotes = [...cast, ...world].map((c, i) =>
    note(`cn-${c.id}`, c.id.startsWith("c") ? "character" : "place", c.name, `<p>${words(400, i)}</p><p>${words(200, i + 5)}</p>`, c.id),
  );
  return bookDocument({
    workingTitle: TITLE,
    author: "Bench Writer",
    story: {
      sentence: "A girl finds a map.",
      twoSentences: "A girl finds a map. It leads home.",
      paragraph: `A girl finds a map. It leads home. ${words(80, 4)}`,
      firstLine: "",
    },
    storyStep: 0,
    cast,
    selectedCastId: "c30",
    world,
    selectedPlaceId: "p20",
    notes: [...sections, note("s-thoughts", "thoughts", "Thoughts", longNote), ...cardNotes],
  });
}

// Pictures drawn in the page (a gradient under noise), as PNG data URLs.
const DRAW_PICTURES = `
  const [ids] = arguments; const done = arguments[arguments.length - 1];
  (async () => {
    const images = {};
    for (const [n, id] of ids.entries()) {
      const canvas = new OffscreenCanvas(360, 460);
      const g = canvas.getContext("2d");
      const gradient = g.createLinearGradient(0, 0, 360, 460);
      gradient.addColorStop(0, "hsl(" + (n * 37) % 360 + " 50% 40%)");
      gradient.addColorStop(1, "hsl(" + (n * 37 + 120) % 360 + " 40% 70%)");
      g.fillStyle = gradient;
      g.fillRect(0, 0, 360, 460);
      const noise = g.getImageData(0, 0, 360, 460);
      for (let i = 0; i < noise.data.length; i += 4) noise.data[i + 3] = 200 + ((i * 2654435761) >>> 27);
      g.putImageData(noise, 0, 0);
      const blob = await canvas.convertToBlob({ type: "image/png" });
      images[id] = await new Promise((resolve) => { const reader = new FileReader(); reader.onload = () => resolve(reader.result); reader.readAsDataURL(blob); });
    }
    done(images);
  })().catch((error) => done({ error: String(error) }));`;

// Installed in the page before each target: records, for every key, when its event was made
// (timeStamp), when its keydown ran, when its input event and the microtasks after it were done,
// and when the first frame that shows the character began and ended.
const RECORDER = `
  const [selector, inside] = arguments;
  const field = () => {
    const element = document.querySelector(selector);
    return inside ? element.querySelector(inside) : element;
  };
  const length = () => { const f = field(); return f ? ("value" in f ? f.value.length : f.textContent.length) : -1; };
  const record = { keys: [], longest: 0, on: false, start: 0 };
  window.__typing = record;
  const afterTask = (then) => { const channel = new MessageChannel(); channel.port1.onmessage = then; channel.port2.postMessage(null); };
  addEventListener("keydown", (event) => {
    if (!record.on) return;
    const key = { stamp: event.timeStamp, down: performance.now(), want: record.start + record.keys.length + 1 };
    record.keys.push(key);
    const frame = () => {
      if (length() < key.want) { requestAnimationFrame(frame); return; }
      key.raf = performance.now();
      afterTask(() => { key.frame = performance.now(); });
    };
    requestAnimationFrame(frame);
  }, true);
  // Last on the event's way (the window, bubbling), after the page's own handlers and their
  // microtasks: the end of the key's own task.
  addEventListener("input", () => {
    const key = record.keys[record.keys.length - 1];
    if (record.on && key && key.handled === undefined) queueMicrotask(() => { key.handled = performance.now(); });
  });
  // Measuring starts: the typed text's length now, no key seen yet.
  record.begin = () => {
    record.start = length();
    record.keys = [];
    record.on = true;
  };
  record.loop = () => {
    let last = null;
    record.looping = true;
    record.longest = 0;
    const tick = (now) => {
      if (last !== null && record.on) record.longest = Math.max(record.longest, now - last);
      last = now;
      if (record.looping) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  };`;

// Counts the components React draws for each key, from the keydown to the end of its input
// event: the tree is walked at both ends; a component whose fiber is new at the end (React swaps
// a fiber for its other copy when it works on it) and that ran (flag PerformedWork) or was just
// made counts. Walking the tree takes time: only used in a run of its own.
const DRAW_PROBE = `
  const root = (() => {
    for (const element of [document.getElementById("root"), ...document.body.children]) {
      const key = element && Object.keys(element).find((k) => k.startsWith("__reactContainer$"));
      if (key) return element[key].stateNode ?? element[key];
    }
    return null;
  })();
  const probe = { counts: [], names: {} };
  window.__draws = probe;
  if (!root) return false;
  const COMPONENT = new Set([0, 1, 11, 14, 15]);
  const walk = (fiber, visit) => {
    const stack = [fiber];
    while (stack.length) {
      const f = stack.pop();
      if (!f) continue;
      visit(f);
      if (f.sibling) stack.push(f.sibling);
      if (f.child) stack.push(f.child);
    }
  };
  let seen = null;
  const down = () => {
    seen = new Set();
    walk(root.current.child, (f) => seen.add(f));
  };
  const input = () => {
    if (!seen) return;
    const before = seen;
    seen = null;
    queueMicrotask(() => {
      let count = 0;
      walk(root.current.child, (f) => {
        if (!COMPONENT.has(f.tag) || before.has(f)) return;
        if (f.alternate !== null && (f.flags & 1) === 0) return;
        count += 1;
        const type = f.type && (f.type.displayName || f.type.name || (f.type.type && (f.type.type.displayName || f.type.type.name)));
        const name = type || "?";
        probe.names[name] = (probe.names[name] || 0) + 1;
      });
      probe.counts.push(count);
    });
  };
  addEventListener("keydown", down, true);
  addEventListener("input", input);
  // Taken out once read: the fields measured after this one are typed in without it.
  probe.stop = () => {
    removeEventListener("keydown", down, true);
    removeEventListener("input", input);
  };
  return true;`;

// The time of the page's keydown listeners (capture and bubble, the window's to the field's) for
// one key, in microseconds: a Shift keydown and keyup dispatched to the focused field 500 times.
const LISTENERS_PROBE = `
  const field = document.activeElement;
  const n = 500;
  const start = performance.now();
  for (let i = 0; i < n; i += 1) {
    field.dispatchEvent(new KeyboardEvent("keydown", { key: "Shift", code: "ShiftLeft", shiftKey: true, bubbles: true, cancelable: true }));
    field.dispatchEvent(new KeyboardEvent("keyup", { key: "Shift", code: "ShiftLeft", bubbles: true, cancelable: true }));
  }
  return ((performance.now() - start) * 1000) / n;`;

// The fonts of the program's style sheets, each url made whole, for the bare page.
const FONT_FACES = `
  const rules = [];
  for (const sheet of document.styleSheets) {
    let list;
    try { list = sheet.cssRules; } catch { continue; }
    for (const rule of list) {
      if (rule.constructor.name !== "CSSFontFaceRule") continue;
      rules.push(rule.cssText.replace(/url\\(("?)([^")]+)\\1\\)/g, (_, q, url) => 'url("' + new URL(url, sheet.href || location.href).href + '")'));
    }
  }
  return rules.join("\\n");`;

// The style of the field (and of its scrolling box for the note) as the program shows it.
const FIELD_STYLE = `
  const [selector, box] = arguments;
  const pick = (element) => {
    const s = getComputedStyle(element);
    const r = element.getBoundingClientRect();
    const keys = ["fontFamily", "fontSize", "fontStyle", "fontWeight", "lineHeight", "letterSpacing", "paddingTop", "paddingRight",
      "paddingBottom", "paddingLeft", "color", "whiteSpace", "overflowWrap"];
    return { ...Object.fromEntries(keys.map((k) => [k, s[k]])), width: r.width, height: r.height };
  };
  const field = document.querySelector(selector);
  return { field: pick(field), box: box ? pick(document.querySelector(box)) : null, tag: field.tagName.toLowerCase(), value: "value" in field ? field.value : "" };`;

const targets = [
  { id: "story", name: "the story's first step", tab: 1, selector: "#story-step" },
  // The step the nutshell shows (the latest with text): each key also changes the nutshell.
  { id: "shown", name: "the story's last step, which the nutshell shows", tab: 1, step: 2, selector: "#story-step" },
  { id: "name", name: "a cast member's name", tab: 2, selector: "input.cast-name" },
  { id: "description", name: "a place's description", tab: 3, selector: "textarea.world-description-input" },
  {
    id: "note",
    name: `a note of ${PARAGRAPHS.toLocaleString("en")} paragraphs`,
    tab: 5,
    selector: ".note-text",
    box: ".notes-scroll",
    middle: `p:nth-child(${PARAGRAPHS / 2})`,
  },
].filter((t) => !process.env.ONLY || process.env.ONLY.split(",").includes(t.id));

async function webProcesses(display) {
  const found = [];
  for (const pid of await readdir("/proc")) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      if ((await readFile(`/proc/${pid}/comm`, "utf8")).trim() !== "WebKitWebProces") continue;
      const environ = await readFile(`/proc/${pid}/environ`, "utf8");
      if (environ.split("\0").includes(`DISPLAY=${display}`)) found.push(pid);
    } catch {
      // gone meanwhile
    }
  }
  return found;
}

async function webProcessTicks(display) {
  let total = 0;
  for (const pid of await webProcesses(display)) {
    try {
      const stat = await readFile(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      total += Number(fields[11]) + Number(fields[12]);
    } catch {
      // gone meanwhile
    }
  }
  return total;
}

// The web process's CPU ticks by thread name (a number at the name's end left out: the threads of
// one pool together).
async function webThreadTicks(display) {
  const ticks = {};
  for (const pid of await webProcesses(display)) {
    for (const tid of await readdir(`/proc/${pid}/task`).catch(() => [])) {
      try {
        const stat = await readFile(`/proc/${pid}/task/${tid}/stat`, "utf8");
        const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")")).replace(/[\d.:]+$/, "") || "?";
        const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
        ticks[name] = (ticks[name] ?? 0) + Number(fields[11]) + Number(fields[12]);
      } catch {
        // gone meanwhile
      }
    }
  }
  return ticks;
}

// The X window's area drawn while `run` runs, when DAMAGE=1: bench/damage_log.c watches it.
const damage = {};
let damageLogger = null;
async function damageLog() {
  if (damageLogger) return damageLogger;
  const dir = join(REPO, "build/bench-typing");
  await mkdir(dir, { recursive: true });
  const out = join(dir, "damage_log");
  const flags = execFileSync("pkg-config", ["--cflags", "--libs", "xdamage", "x11"], { encoding: "utf8" }).trim().split(/\s+/);
  execFileSync("cc", ["-O2", "-Wall", "-Wextra", "-o", out, join(REPO, "bench/damage_log.c"), ...flags]);
  damageLogger = out;
  return out;
}
async function damaged(app, name, run) {
  if (process.env.DAMAGE !== "1") return run();
  const tool = await damageLog();
  const id = (await app.x("xdotool", "search", "--onlyvisible", "--class", "vesperline")).trim().split("\n")[0];
  const logger = spawn(tool, [id], { env: { ...process.env, DISPLAY: app.display, DAMAGE_LABEL: name }, stdio: ["ignore", "pipe", "inherit"] });
  let out = "";
  logger.stdout.on("data", (chunk) => (out += chunk));
  await pause(200);
  try {
    return await run();
  } finally {
    logger.kill("SIGINT");
    await new Promise((resolve) => logger.once("exit", resolve));
    damage[name] = out.trim();
  }
}

// perf recording the web process while `run` runs, when PERF names a folder.
async function recorded(display, name, run) {
  if (!process.env.PERF) return run();
  const pids = await webProcesses(display);
  const perf = spawn("perf", ["record", "-q", "-F", "999", "-g", "-o", join(process.env.PERF, `${name}.data`), "-p", pids.join(",")], {
    stdio: "ignore",
  });
  await pause(300);
  try {
    return await run();
  } finally {
    perf.kill("SIGINT");
    await new Promise((resolve) => perf.once("exit", resolve));
  }
}
const TICK_MS = 10; // USER_HZ is 100 on Linux

// Puts the caret at the end of the field (of its middle paragraph for the note).
const PLACE_CARET = `
  const [selector, middle] = arguments;
  const field = document.querySelector(selector);
  field.focus({ preventScroll: true });
  if ("value" in field) {
    field.setSelectionRange(field.value.length, field.value.length);
  } else {
    const paragraph = field.querySelector(middle);
    paragraph.scrollIntoView({ block: "center" });
    const range = document.createRange();
    range.selectNodeContents(paragraph);
    range.collapse(false);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
  }
  return document.activeElement === field || field.contains(document.activeElement);`;

// Takes the keys typed after the field's first `length` characters out again with one real
// Backspace, when it has more.
async function takeTyped(driver, selector, length) {
  if (!(await driver.executeScript(SELECT_TYPED, selector, length))) return;
  await driver.actions({ async: true }).keyDown(Key.BACK_SPACE).keyUp(Key.BACK_SPACE).perform();
  await waitFor(() => driver.executeScript(`return document.querySelector(arguments[0]).value.length === arguments[1]`, selector, length), {
    what: "the typed keys taken out",
  });
}

// The keys GAP ms apart. The pause is the keyboard's alone: a pause for every device would put
// one on the pointer's list as well, which then runs beside the keyboard's press and release and
// holds each of the first third of the keys for three gaps (360 ms in place of 120, longer than
// a field's typing pause, so each of them would be written into the book).
async function typeKeys(driver, count = KEYS) {
  let actions = driver.actions({ async: true });
  for (let i = 0; i < count; i += 1) {
    const ch = TYPED[i % TYPED.length];
    actions = actions.keyDown(ch).keyUp(ch).pause(GAP, actions.keyboard());
  }
  await actions.perform();
}

// Both runs of the keys on the field the page shows; returns the figures.
async function measure(app, target, side) {
  const { driver } = app;
  await driver.executeScript(RECORDER, target.selector, target.middle ? `p:nth-child(${PARAGRAPHS / 2})` : null);
  if (!(await driver.executeScript(PLACE_CARET, target.selector, target.middle ?? null))) throw new Error(`${target.name}: no focus`);
  // With SETTLE, keys typed and taken out again first: the script has run longer.
  const typedFrom = await driver.executeScript(`const f = document.querySelector(arguments[0]); return "value" in f ? f.value.length : -1`, target.selector);
  for (let settled = 0; settled < SETTLE_KEYS; settled += KEYS) {
    await typeKeys(driver, Math.min(KEYS, SETTLE_KEYS - settled));
    if (typedFrom >= 0) await takeTyped(driver, target.selector, typedFrom);
  }
  // A few keys first, as a writer's first words, so the figures are of typing that goes on (the
  // script engine has compiled the page's handlers); then the autosave they start is let run.
  await typeKeys(driver, WARM_UP_KEYS);
  await pause(2500);
  // The page's own CPU with no key coming (timers, observers, animations), over the time of a key.
  const idle = await recorded(app.display, `${target.id}-${side}-idle`, () =>
    damaged(app, `${target.id}-${side}-idle`, async () => {
      const idleFrom = await webProcessTicks(app.display);
      await pause(IDLE_MS);
      return (((await webProcessTicks(app.display)) - idleFrom) * TICK_MS * GAP) / IDLE_MS;
    }),
  );
  await driver.executeScript("window.__typing.begin()");
  const cpu = await recorded(app.display, `${target.id}-${side}`, () =>
    damaged(app, `${target.id}-${side}`, async () => {
      const before = await webProcessTicks(app.display);
      const threadsBefore = await webThreadTicks(app.display);
      await typeKeys(driver);
      await pause(TAIL_MS - GAP);
      const threadsAfter = await webThreadTicks(app.display);
      const threads = Object.entries(threadsAfter)
        .map(([name, ticks]) => [name, ((ticks - (threadsBefore[name] ?? 0)) * TICK_MS) / KEYS])
        .filter(([, perKey]) => perKey > 0)
        .sort((a, b) => b[1] - a[1]);
      return { total: ((await webProcessTicks(app.display)) - before) * TICK_MS, threads };
    }),
  );
  const keys = await waitFor(
    async () => {
      const list = await driver.executeScript("return window.__typing.keys");
      return list.length >= KEYS && list.every((k) => k.frame !== undefined && k.handled !== undefined) ? list : null;
    },
    { what: `${target.name}: the frames of the keys` },
  );
  await driver.executeScript("window.__typing.on = false");
  // Let the autosave of what was typed run before the second run.
  await pause(2500);
  await driver.executeScript("window.__typing.loop(); window.__typing.begin()");
  await typeKeys(driver);
  await pause(TAIL_MS - GAP);
  const longest = await driver.executeScript("const r = window.__typing; r.on = false; r.looping = false; return r.longest;");
  const listeners = await driver.executeScript(LISTENERS_PROBE);
  let drawn = null;
  if (await driver.executeScript(DRAW_PROBE)) {
    await typeKeys(driver, PROBED_KEYS);
    const probe = await waitFor(
      async () => {
        const p = await driver.executeScript("return window.__draws");
        return p.counts.length >= PROBED_KEYS ? p : null;
      },
      { what: `${target.name}: the components drawn` },
    );
    await driver.executeScript("window.__draws.stop()");
    const names = Object.entries(probe.names)
      .sort((a, b) => b[1] - a[1])
      .map(([name, n]) => `${name}${n / PROBED_KEYS === 1 ? "" : " ×" + (n / PROBED_KEYS).toFixed(1)}`);
    drawn = { count: median(probe.counts), names: names.join(", ") };
  }
  const stamped = keys.every((k) => k.stamp > 0 && k.stamp <= k.down + 1 && k.down - k.stamp < 5000);
  const from = (k) => (stamped ? k.stamp : k.down);
  return {
    frame: median(keys.map((k) => k.frame - from(k))),
    longest,
    cpu: cpu.total / KEYS,
    threads: cpu.threads,
    idle,
    queued: stamped ? median(keys.map((k) => k.down - k.stamp)) : NaN,
    handling: median(keys.map((k) => k.handled - k.down)),
    between: median(keys.map((k) => k.raf - k.handled)),
    painting: median(keys.map((k) => k.frame - k.raf)),
    apart: keys.slice(1).map((k, i) => k.down - keys[i].down),
    stamped,
    drawn,
    listeners,
  };
}

// The bare page for one target: the field alone, in the program's fonts, at its size.
function barePage(fonts, style, target) {
  const look = (s) =>
    `font-family:${s.fontFamily};font-size:${s.fontSize};font-style:${s.fontStyle};font-weight:${s.fontWeight};` +
    `line-height:${s.lineHeight};letter-spacing:${s.letterSpacing};color:${s.color};` +
    `padding:${s.paddingTop} ${s.paddingRight} ${s.paddingBottom} ${s.paddingLeft};`;
  const escape = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/"/g, "&quot;");
  const head = `<!doctype html><html><head><meta charset="utf-8"><style>${fonts}
    *{box-sizing:border-box} body{margin:0;padding:60px}
    .f{border:0;outline:none;resize:none;background:transparent;display:block;${look(style.field)}}
    .note p{margin:0 0 6px}</style></head><body>`;
  if (target.box) {
    const b = style.box;
    return `${head}<div style="width:${b.width}px;height:${b.height}px;overflow:auto;padding:${b.paddingTop} ${b.paddingRight} ${b.paddingBottom} ${b.paddingLeft}">` +
      `<div class="f note" id="bare" contenteditable="true" spellcheck="true">${longNote}</div></div></body></html>`;
  }
  const size = `style="width:${style.field.width}px;height:${style.field.height}px"`;
  if (style.tag === "input") return `${head}<input class="f" id="bare" type="text" ${size} value="${escape(style.value)}"></body></html>`;
  return `${head}<textarea class="f" id="bare" rows="1" ${size}>${escape(style.value)}</textarea></body></html>`;
}

const app = await startApp();
try {
  await app.waitForPage();
  const { driver } = app;
  await driver.manage().setTimeouts({ script: 240_000 });
  const find = (css) => waitFor(async () => (await driver.findElements(By.css(css)))[0], { what: css });

  const state = largeState();
  const ids = [...state.cast, ...state.world].map((c) => c.image).filter(Boolean);
  const images = await driver.executeAsyncScript(DRAW_PICTURES, ids);
  if (images.error) throw new Error(images.error);
  const stateText = JSON.stringify(state);
  const path = join(app.home, `${TITLE}.vesperline`);
  const made = await app.invoke("book_create", { path, state: stateText, at: AT, replace: true });
  if (made.error) throw new Error(made.error);
  const saved = await app.invoke("book_save", {
    path,
    request: { state: stateText, add_images: images, remove_images: [], changes: ["everything"], pasted: 0, at: AT },
  });
  if (saved.error) throw new Error(saved.error);
  console.log(`notebook: state ${(stateText.length / 1e6).toFixed(2)} MB, ${ids.length} pictures; ${KEYS} keys ${GAP} ms apart`);

  // The program: open the notebook, then each target's page.
  await app.answerDialog(path);
  await app.key("ctrl+o");
  await waitFor(async () => (await (await find("h1.fresh-title")).getAttribute("textContent")) === TITLE, { what: "the cover" });
  await (await find(`.topbar-actions button[aria-label="Open Notebook"]`)).click();
  await find(".story-screen");
  const results = [];
  for (const target of targets) {
    await (await find(`.inside-tab.is-tab-${target.tab}`)).click();
    if (target.step !== undefined) {
      await (await find(`.story-step[data-step="${target.step}"] .story-step-label`)).click();
      await waitFor(() => driver.executeScript(`return document.querySelector("#story-step.is-step-${target.step}") !== null`), {
        what: `step ${target.step + 1} open`,
      });
    }
    if (target.id === "note") {
      const thoughts = await waitFor(async () => {
        for (const link of await driver.findElements(By.css(".notes-page-link"))) {
          if ((await link.getAttribute("textContent")).trim() === "Thoughts") return link;
        }
        return null;
      }, { what: "the thoughts" });
      await thoughts.click();
      await waitFor(() => driver.executeScript(`return document.querySelectorAll(".note-text p").length >= ${PARAGRAPHS}`), {
        timeout: 60_000,
        what: "the long note",
      });
    }
    await find(target.selector);
    const style = await driver.executeScript(FIELD_STYLE, target.selector, target.box ?? null);
    const program = await measure(app, target, "program");
    // Each probe: a style sheet put into the page while the field is measured again, then taken out;
    // first the keys typed are taken out again with one real Backspace, so each probe types into
    // the same text.
    const probes = [];
    for (const [name, css] of PROBES) {
      await takeTyped(driver, target.selector, style.value.length);
      const [start, end] = css.startsWith("js:") ? css.slice(3).split("||") : [null, null];
      await (start === null ? driver.executeScript(SET_PROBE, css) : driver.executeScript(start));
      probes.push({ name, figures: await measure(app, target, `program-${name}`) });
      await (start === null ? driver.executeScript(SET_PROBE, "") : driver.executeScript(end ?? ""));
    }
    results.push({ target, style, program, probes });
  }

  // The bare pages: a fresh document in the same web view.
  const fonts = await driver.executeScript(FONT_FACES);
  await driver.navigate().refresh();
  await app.waitForPage();
  await find(".start-title");
  for (const result of results) {
    await driver.executeScript("document.open(); document.write(arguments[0]); document.close();", barePage(fonts, result.style, result.target));
    await driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const s = getComputedStyle(document.getElementById("bare"));
       document.fonts.load(s.fontStyle + " " + s.fontWeight + " " + s.fontSize + " " + s.fontFamily).then(() => document.fonts.ready).then(() => done(), () => done());`,
    );
    result.bare = await measure(app, { ...result.target, selector: "#bare" }, "bare");
  }

  const ms = (v) => `${v.toFixed(1)} ms`;
  const ratio = (a, b) => `${(a / b).toFixed(2)}×`;
  for (const { target, program, bare, probes } of results) {
    console.log(`${target.name}:`);
    console.log(`  keydown → frame, median: program ${ms(program.frame)}, bare page ${ms(bare.frame)}  ${ratio(program.frame, bare.frame)}  (goal ≤ 1.2×)`);
    console.log(`  longest frame gap:       program ${ms(program.longest)}, bare page ${ms(bare.longest)}  ${ratio(program.longest, bare.longest)}  (goal ≤ 1.5×)`);
    console.log(`  CPU per key:             program ${ms(program.cpu)}, bare page ${ms(bare.cpu)}  ${ratio(program.cpu, bare.cpu)}  (goal ≤ 1.5×)`);
    for (const [name, f] of [["program", program], ["bare page", bare]]) {
      console.log(
        `    ${name.padEnd(9)} where a key's time goes (medians): queued before keydown ${f.stamped ? ms(f.queued) : "n/a"}, ` +
          `keydown to the input event's end ${ms(f.handling)}, then to the frame ${ms(f.between)}, the frame's style, layout and paint ${ms(f.painting)}; ` +
          `CPU with no key over a key's ${GAP} ms ${ms(f.idle)}`,
      );
    }
    const apart = (f) => `${ms(median(f.apart))} (longest ${ms(Math.max(...f.apart))})`;
    const threads = (f) => f.threads.map(([name, perKey]) => `${name} ${perKey.toFixed(1)}`).join(", ");
    console.log(`    CPU per key by thread (ms): program ${threads(program)}; bare page ${threads(bare)}`);
    console.log(`    keydowns apart, median: program ${apart(program)}, bare page ${apart(bare)}`);
    console.log(`    keydown and keyup listeners for a Shift key: program ${program.listeners.toFixed(0)} µs, bare page ${bare.listeners.toFixed(0)} µs`);
    if (program.drawn) console.log(`    components React draws per key (median): ${program.drawn.count}: ${program.drawn.names}`);
    for (const { name, figures: f } of probes) {
      console.log(
        `    probe ${name}: keydown → frame ${ms(f.frame)} ${ratio(f.frame, bare.frame)}, CPU per key ${ms(f.cpu)} ${ratio(f.cpu, bare.cpu)}, ` +
          `input event's end ${ms(f.handling)}, to the frame ${ms(f.between)}, frame ${ms(f.painting)}, idle ${ms(f.idle)}`,
      );
    }
    for (const side of ["program", ...probes.map((p) => `program-${p.name}`), "bare"]) {
      const typed = damage[`${target.id}-${side}`];
      const idle = damage[`${target.id}-${side}-idle`];
      if (!typed) continue;
      const [rects, pixels] = typed.split(" ").map(Number);
      const [idleRects, idlePixels] = idle.split(" ").map(Number);
      console.log(
        `    ${side.padEnd(9)} window area drawn per key: ${(pixels / KEYS / 1000).toFixed(1)} kpx in ${(rects / KEYS).toFixed(1)} rectangles; ` +
          `with no key, over a key's time: ${((idlePixels * GAP) / IDLE_MS / 1000).toFixed(1)} kpx in ${((idleRects * GAP) / IDLE_MS).toFixed(2)}`,
      );
    }
  }
} finally {
  await app.quit();
}
