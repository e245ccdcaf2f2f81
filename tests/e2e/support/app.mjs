// Starts the built program for one test: its own Xvfb display, a fresh HOME and XDG folders, a
// WebKitWebDriver that launches the program with --automation, and a folder through which the
// test answers the native dialogs (VESPERLINE_E2E_DIR) unless it asks for the desktop's own
// dialogs. `quit()` ends every process it started.
//
//   const app = await startApp();
//   await app.waitForPage();
//   const reply = await app.invoke("next_wip_number");
//   await app.quit();
import { spawn, execFile } from "node:child_process";
import { mkdtemp, mkdir, readFile, rm, writeFile } from "node:fs/promises";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { createServer, connect } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { Builder } from "selenium-webdriver";

const run = promisify(execFile);
const here = dirname(fileURLToPath(import.meta.url));
export const REPO = resolve(here, "../../..");
export const PROGRAM = process.env.VESPERLINE_PROGRAM ?? join(REPO, "build/dev/src/shell/vesperline");
export const SHOTS = join(REPO, "build/e2e-shots");
// The program's window as xdotool finds it by name (an extended regular expression): the window
// carries the page's title, "{screen} · VESPERLINE", or the program's name before the page has one.
export const PROGRAM_WINDOW_NAME = "(^| · )VESPERLINE$";

// Generous bounds: a loaded two-core machine starts WebKit slowly.
export const START_TIMEOUT = 60_000;
export const WAIT_TIMEOUT = 20_000;
// An X client (xdotool, xprop, import) returns at once on any machine; this bound only ends one
// that hangs. What a test waits for is a condition, polled with waitFor.
const X_CLIENT_LIMIT = 120_000;

/** Polls `check` until it returns a truthy value (returned) or `timeout` ms pass (throws). */
export async function waitFor(check, { timeout = WAIT_TIMEOUT, interval = 50, what = "condition" } = {}) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
    } catch (error) {
      last = error;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}${last ? `: ${last.message}` : ""}`);
    await new Promise((r) => setTimeout(r, interval));
  }
}

async function freePort() {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolvePort(port));
    });
  });
}

function accepts(port) {
  return new Promise((resolveConnect) => {
    const socket = connect(port, "127.0.0.1");
    socket.once("connect", () => {
      socket.destroy();
      resolveConnect(true);
    });
    socket.once("error", () => resolveConnect(false));
  });
}

// Every process group started here is written down (one file per group in the folder
// VESPERLINE_E2E_PGIDS), so tests/e2e/run.sh can end them even when a test process dies before
// its clean-up; a group ended here is struck off again.
async function remember(pgid) {
  const ledger = process.env.VESPERLINE_E2E_PGIDS;
  if (ledger) await writeFile(join(ledger, String(pgid)), "");
}

async function forget(pgid) {
  const ledger = process.env.VESPERLINE_E2E_PGIDS;
  if (ledger) await rm(join(ledger, String(pgid)), { force: true });
}

function groupAlive(pgid) {
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      if (Number(fields[2]) === pgid && fields[0] !== "Z") return true;
    } catch {
      // The process ended while we looked.
    }
  }
  return false;
}

/** Ends a process group: TERM, a bounded wait, then KILL. */
export async function endGroup(pgid, timeout = 10_000) {
  if (!pgid) return;
  try {
    process.kill(-pgid, "SIGTERM");
  } catch {
    await forget(pgid);
    return;
  }
  try {
    await waitFor(() => !groupAlive(pgid), { timeout, what: `process group ${pgid} to end` });
  } catch {
    try {
      process.kill(-pgid, "SIGKILL");
    } catch {
      // Gone already.
    }
    await waitFor(() => !groupAlive(pgid), { timeout, what: `process group ${pgid} to die` });
  }
  await forget(pgid);
}

/** The first line `child` writes to its pipe `stream`, trimmed; an error saying `failed()` when
 *  it exits first or writes none within START_TIMEOUT. */
function firstLine(child, stream, failed) {
  return new Promise((resolveLine, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error(failed())), START_TIMEOUT);
    stream.on("data", (d) => {
      text += d;
      if (text.includes("\n")) {
        clearTimeout(timer);
        resolveLine(text.trim());
      }
    });
    child.once("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`${failed()} (it exited with ${code})`));
    });
  });
}

export async function startXvfb(screen = "1600x1000") {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", `${screen}x24`, "-nolisten", "tcp"], {
    detached: true,
    stdio: ["ignore", "ignore", "pipe", "pipe"],
  });
  await remember(xvfb.pid);
  let stderr = "";
  xvfb.stderr.on("data", (d) => (stderr += d));
  const number = await firstLine(xvfb, xvfb.stdio[3], () => `Xvfb did not start: ${stderr}`);
  xvfb.stdio[3].destroy();
  xvfb.stderr.destroy();
  return { display: `:${number}`, pgid: xvfb.pid };
}

/** Runs an X client on the display of `env`; its output. */
export async function xClient(env, command, ...args) {
  return (await run(command, args, { env, timeout: X_CLIENT_LIMIT })).stdout;
}

// What the X server says: the fields of xdotool's `--shell` output as numbers.
const shellFields = (text) =>
  Object.fromEntries(text.trim().split("\n").map((line) => line.split("=")).map(([key, value]) => [key, Number(value)]));

/** Moves the pointer to the screen point (`x`, `y`) with the X client runner `x` (see xClient),
 *  and waits until the X server has it there. */
export async function pointTo(x, px, py) {
  await x("xdotool", "mousemove", String(px), String(py));
  await waitFor(async () => {
    const at = shellFields(await x("xdotool", "getmouselocation", "--shell"));
    if (at.X === px && at.Y === py) return true;
    await x("xdotool", "mousemove", String(px), String(py));
    return false;
  }, { what: `the pointer at ${px}, ${py}` });
}

/** Gives the X window `id` the keyboard focus and waits until the X server has it there. */
export async function focusWindow(x, id) {
  await waitFor(async () => {
    await x("xdotool", "windowfocus", id);
    return (await x("xdotool", "getwindowfocus")).trim() === id;
  }, { interval: 100, what: `the focus on window ${id}` });
}

/** Moves the X window `id` to (`wx`, `wy`) and waits until it has moved (a window manager may put
 *  its frame there rather than the window itself). */
export async function moveWindow(x, id, wx, wy) {
  const where = async () => shellFields(await x("xdotool", "getwindowgeometry", "--shell", id));
  const before = await where();
  await x("xdotool", "windowmove", id, String(wx), String(wy));
  await waitFor(async () => {
    const now = await where();
    return (now.X === wx && now.Y === wy) || now.X !== before.X || now.Y !== before.Y;
  }, { what: `window ${id} moved to ${wx}, ${wy}` });
}

/** Starts openbox on the display of `env` and waits until it manages the screen. A manager that
 *  ends before that (seen on a heavily loaded machine) is started again, twice at most; its own
 *  words are in the error when it never comes up. Its process group goes to `processes`; its
 *  process id is returned. */
export async function startWindowManager(env, processes) {
  let said = "";
  for (let attempt = 1; ; attempt += 1) {
    const manager = spawn("openbox", ["--sm-disable"], { env, detached: true, stdio: ["ignore", "ignore", "pipe"] });
    await remember(manager.pid);
    processes.push(manager.pid);
    let ended = false;
    manager.once("exit", (code, signal) => {
      ended = true;
      said += `openbox ended (${code ?? signal})\n`;
    });
    // Read to the end (a closed pipe would end openbox at its next warning), keeping the start.
    manager.stderr.on("data", (d) => (said = (said + d).slice(0, 4000)));
    manager.stderr.unref();
    manager.unref();
    const managing = async () =>
      (await run("xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"], { env })).stdout.includes("window id");
    try {
      await waitFor(async () => ended || (await managing()), { timeout: START_TIMEOUT, what: "the window manager" });
    } catch (error) {
      throw new Error(`${error.message}\n${said}`, { cause: error });
    }
    if (!ended) return manager.pid;
    if (attempt === 3) throw new Error(`the window manager did not start:\n${said}`);
  }
}

// The programs of the desktop's accessibility bus (AT-SPI): its own message bus, and the registry
// that lists the programs on it.
const ACCESSIBILITY_BUS_CONFIG = "/usr/share/defaults/at-spi2/accessibility.conf";
const REGISTRY = ["/usr/libexec/at-spi2-registryd", "/usr/lib/at-spi2-core/at-spi2-registryd"].find((path) => existsSync(path));

/** Starts an accessibility bus of its own for the display of `env`, with its registry, and puts
 *  its address into `env` (AT_SPI_BUS_ADDRESS), so that a program started with `env` afterwards
 *  shows itself on it (see support/desktop_accessibility.mjs). Both process groups go to
 *  `processes`. */
export async function startAccessibilityBus(env, processes) {
  if (!REGISTRY) throw new Error("the accessibility registry (at-spi2-registryd) is not installed: run scripts/setup.sh");
  const bus = spawn("dbus-daemon", [`--config-file=${ACCESSIBILITY_BUS_CONFIG}`, "--nofork", "--print-address=1"], {
    env,
    detached: true,
    stdio: ["ignore", "pipe", "ignore"],
  });
  await remember(bus.pid);
  processes.push(bus.pid);
  const address = await firstLine(bus, bus.stdout, () => "the accessibility bus did not start");
  bus.stdout.destroy();
  env.AT_SPI_BUS_ADDRESS = address;
  const registry = spawn(REGISTRY, ["--use-gnome-session=false"], { env, detached: true, stdio: "ignore" });
  await remember(registry.pid);
  processes.push(registry.pid);
  // A program that starts before the registry is there is never listed.
  const ask = ["call", "--address", address, "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus"];
  const listed = async () =>
    (await run("gdbus", [...ask, "--method", "org.freedesktop.DBus.NameHasOwner", "org.a11y.atspi.Registry"], { env })).stdout.includes("true");
  await waitFor(listed, { timeout: START_TIMEOUT, what: "the accessibility registry" });
}

/** Starts the program; see the top of this file. With `windowManager`, the display gets a
 *  window manager (openbox) first, for what only a window manager shows (keep-above). With
 *  `root`, the program starts again in the folders of an earlier run that was ended with
 *  `quit({ keepFolders: true })`: the same HOME, application data and web storage. `screen` is
 *  the display's size, "WIDTHxHEIGHT". `program` is the program to start, the built one unless
 *  given. With `accessibilityBus`, the program shows itself on an accessibility bus of its own
 *  (see startAccessibilityBus; its address is in `app.env`). With `desktopDialogs`, the program
 *  has no test folder: it shows the desktop's own file dialogs, which the test drives with X
 *  input, and reports nothing there (no events, menu marks or dialog answers). */
export async function startApp({ accessibilityBus = false, windowManager = false, fakeOpener = false, desktopDialogs = false, root: reused = null, screen = "1600x1000", program = PROGRAM } = {}) {
  if (!existsSync(program)) throw new Error(`the program is not built: ${program}`);
  const root = reused ?? (await mkdtemp(join(tmpdir(), "vesperline-e2e-")));
  const home = join(root, "home");
  const dataHome = join(root, "data");
  const testDir = join(root, "seam");
  for (const folder of [home, dataHome, testDir, join(root, "config"), join(root, "cache")]) {
    await mkdir(folder, { recursive: true });
  }
  const processes = [];
  let driver;
  const app = {
    root,
    home,
    dataHome,
    testDir,
    display: "",
    get driver() {
      return driver;
    },
  };
  try {
    const xvfb = await startXvfb(screen);
    processes.push(xvfb.pgid);
    app.display = xvfb.display;
    const env = {
      ...process.env,
      DISPLAY: xvfb.display,
      HOME: home,
      XDG_DATA_HOME: dataHome,
      XDG_CONFIG_HOME: join(root, "config"),
      XDG_CACHE_HOME: join(root, "cache"),
      VESPERLINE_E2E_DIR: testDir,
      WEBKIT_DISABLE_COMPOSITING_MODE: "1",
      LANG: process.env.LANG ?? "C.UTF-8",
    };
    // VESPERLINE_E2E_COMPOSITING=1 leaves WebKit's compositing mode to the program, for measuring.
    if (process.env.VESPERLINE_E2E_COMPOSITING === "1") delete env.WEBKIT_DISABLE_COMPOSITING_MODE;
    if (desktopDialogs) delete env.VESPERLINE_E2E_DIR;
    delete env.WAYLAND_DISPLAY;
    // No session bus: nothing of the desktop is started on the test's behalf.
    delete env.DBUS_SESSION_BUS_ADDRESS;
    delete env.XDG_RUNTIME_DIR;
    if (fakeOpener) {
      // The system opener of this run only writes down what it was given, then exits with the
      // status `openerExits` set (0 at first).
      const bin = join(root, "bin");
      await mkdir(bin);
      app.openedFile = join(root, "opened.txt");
      const status = join(root, "opener-status");
      await writeFile(
        join(bin, "xdg-open"),
        `#!/bin/sh\nprintf '%s\\n' "$*" >> '${app.openedFile}'\n[ -f '${status}' ] && exit "$(cat '${status}')"\nexit 0\n`,
        { mode: 0o755 },
      );
      app.openerExits = (code) => writeFile(status, String(code));
      env.PATH = `${bin}:${env.PATH}`;
    }
    app.env = env;
    if (accessibilityBus) await startAccessibilityBus(env, processes);
    // The window manager's process, for a test that holds it up a while (SIGSTOP, SIGCONT).
    if (windowManager) app.windowManager = await startWindowManager(env, processes);
    const port = await freePort();
    const webdriver = spawn("WebKitWebDriver", [`--port=${port}`], { env, detached: true, stdio: "ignore" });
    await remember(webdriver.pid);
    processes.push(webdriver.pid);
    app.driverGroup = webdriver.pid;
    await waitFor(() => accepts(port), { timeout: START_TIMEOUT, what: "WebKitWebDriver" });
    driver = await new Builder()
      .usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities({
        browserName: "vesperline",
        "webkitgtk:browserOptions": { binary: program, args: ["--automation"] },
      })
      .build();
    await driver.manage().setTimeouts({ script: WAIT_TIMEOUT, pageLoad: START_TIMEOUT });
  } catch (error) {
    for (const pgid of processes.reverse()) await endGroup(pgid);
    await rm(root, { recursive: true, force: true });
    throw error;
  }

  /** The page's bridge call: {ok: reply} or {error: text}. */
  app.invoke = (command, args = {}) =>
    driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       window.__VESPERLINE__.invoke(arguments[0], arguments[1]).then(
         (ok) => done({ ok: ok === undefined ? null : ok }),
         (error) => done({ error: String(error && error.message) }));`,
      command,
      args,
    );

  /** A window command of the page for window main, expected to succeed: its reply. */
  app.windowCommand = async (command, args = {}) => {
    const reply = await app.invoke(`plugin:window|${command}`, { label: "main", ...args });
    if ("error" in reply) throw new Error(`${command}: ${reply.error}`);
    return reply.ok;
  };

  /**
   * Gives window main a page of `width` × `height` at the screen's top left corner, with no minimum
   * size in the way, and waits until the page has that size.
   */
  app.pageOfSize = async (width, height) => {
    await app.windowCommand("set_min_size", { value: null });
    await app.windowCommand("set_size", { value: { width, height, logical: true } });
    await app.windowCommand("set_position", { value: { x: 0, y: 0, logical: true } });
    await waitFor(async () => JSON.stringify(await driver.executeScript("return [innerWidth, innerHeight]")) === JSON.stringify([width, height]), {
      what: `the page at ${width} × ${height}`,
    });
  };

  /** Waits until the document has loaded and the bridge is there. The page may not listen to the
   *  menu yet: a menu key pressed now waits in the host until it does, as a user's would. */
  app.waitForPage = () =>
    waitFor(
      () => driver.executeScript("return document.readyState === 'complete' && !!window.__VESPERLINE__"),
      { timeout: START_TIMEOUT, what: "the page to load" },
    );

  /** Collects the payloads of a host event in window.__events[event] (and tells the host). */
  app.collect = async (event) => {
    await driver.executeScript(
      `const name = arguments[0];
       window.__events = window.__events || {};
       window.__events[name] = [];
       window.__VESPERLINE__.on(name, (payload) => window.__events[name].push(payload));`,
      event,
    );
    const listened = await app.invoke("plugin:event|listen", { event });
    if (listened.error) throw new Error(listened.error);
  };
  app.collected = (event) => driver.executeScript("return (window.__events || {})[arguments[0]] || []", event);

  /** Runs an X client on the test's display. */
  app.x = (command, ...args) => xClient(app.env, command, ...args);

  /** Moves the pointer to the screen point and waits until it is there. */
  app.pointTo = (px, py) => pointTo(app.x, px, py);
  /** Gives the X window `id` the keyboard focus and waits until it has it. */
  app.focusWindow = (id) => focusWindow(app.x, id);
  /** Makes the X window `id` the active window of the window manager and waits until it is. */
  app.activateWindow = async (id) => {
    await waitFor(async () => {
      await app.x("xdotool", "windowactivate", id);
      return (await app.x("xdotool", "getactivewindow")).trim() === id;
    }, { interval: 100, what: `window ${id} active` });
  };

  /** The X window of window main. */
  app.windowId = async () =>
    (await waitFor(async () => (await app.x("xdotool", "search", "--onlyvisible", "--name", PROGRAM_WINDOW_NAME)).trim().split("\n")[0], {
      what: "the window main",
    }));

  /** Presses keys with XTEST on the focused window main, as a user does (e.g. "ctrl+shift+o"). */
  app.key = async (keys) => {
    const id = await app.windowId();
    await app.focusWindow(id);
    await app.x("xdotool", "key", "--clearmodifiers", keys);
  };

  /** The program's tooltip windows on the screen (the web view draws `title` attributes as such
   *  windows of the desktop; the page's own tooltips are elements of the page). */
  app.tooltipWindows = async () => {
    const ids = (await app.x("xdotool", "search", "--onlyvisible", "--class", "vesperline").catch(() => "")).trim().split("\n").filter(Boolean);
    const found = [];
    for (const id of ids) {
      const type = await app.x("xprop", "-id", id, "_NET_WM_WINDOW_TYPE").catch(() => "");
      if (type.includes("_NET_WM_WINDOW_TYPE_TOOLTIP")) found.push(id);
    }
    return found;
  };

  /** The window's geometry as the X server has it: {x, y, width, height}. */
  app.geometry = async () => {
    const text = await app.x("xdotool", "getwindowgeometry", "--shell", await app.windowId());
    const values = Object.fromEntries(text.trim().split("\n").map((line) => line.split("=")));
    return { x: Number(values.X), y: Number(values.Y), width: Number(values.WIDTH), height: Number(values.HEIGHT) };
  };

  /** A screenshot of the X window `window` as build/e2e-shots/NAME.png, for inspection; its file. */
  const shot = async (name, window) => {
    await mkdir(SHOTS, { recursive: true });
    const file = join(SHOTS, `${name}.png`);
    await app.x("import", "-window", window, file);
    return file;
  };
  /** A whole-screen screenshot under build/e2e-shots; its file. */
  app.screenshot = (name) => shot(name, "root");
  /** A screenshot of window main alone under build/e2e-shots; its file. */
  app.windowShot = async (name) => shot(name, await app.windowId());

  /** The Notebook menu's marks as the GTK check items show them. */
  app.menuState = async () => JSON.parse(await readFile(join(testDir, "menu-state.json"), "utf8"));

  /** The events the host sent to the page, with the number of page handlers each reached. */
  app.events = async () => {
    try {
      return (await readFile(join(testDir, "events.log"), "utf8")).split("\n").filter(Boolean).map((l) => JSON.parse(l));
    } catch {
      return [];
    }
  };

  /** Answers the next native dialog: a path, a list of paths or null; `replace` answers the
   *  question about replacing an existing file. */
  app.answerDialog = (choose, { replace = false } = {}) =>
    writeFile(join(testDir, "dialog-answer.json"), JSON.stringify({ choose, replace }));

  /** True while the program runs. */
  app.programRunning = async () => {
    try {
      await run("pgrep", ["-f", "-g", String(app.driverGroup), program]);
      return true;
    } catch {
      return false;
    }
  };

  let ended = false;
  /** What the system opener was given, one line per call. */
  app.opened = async () => {
    try {
      return (await readFile(app.openedFile, "utf8")).split("\n").filter(Boolean);
    } catch {
      return [];
    }
  };

  /** Ends the session and every process started for it; removes the temporary folders unless
   *  `keepFolders` (for a later `startApp({ root: app.root })`). */
  app.quit = async ({ keepFolders = false } = {}) => {
    if (ended) return;
    ended = true;
    try {
      let timer;
      const bounded = new Promise((r) => {
        timer = setTimeout(r, WAIT_TIMEOUT);
      });
      await Promise.race([driver.quit(), bounded]).finally(() => clearTimeout(timer));
    } catch {
      // The program may have closed itself; the processes are ended below all the same.
    }
    // The program closes with the session: it is given the time to end by itself (a program built
    // with the sanitizers checks for leaks as it ends) before its process group is ended.
    await waitFor(async () => !(await app.programRunning()), { what: "the program to end" }).catch(() => undefined);
    for (const pgid of processes.reverse()) await endGroup(pgid);
    if (!keepFolders) await rm(root, { recursive: true, force: true });
  };
  return app;
}
