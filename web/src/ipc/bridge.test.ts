import { afterEach, describe, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import { inNativeShell, invoke, listen, NO_HOST_MESSAGE } from "./bridge";
import { mainWindow } from "./window";
import { openDialog, saveDialog } from "./dialog";
import { listenToMenu, setMenuStyle } from "./menu";
import { openUrl, revealItemInDir } from "./opener";

let host: HostDouble | undefined;
afterEach(() => {
  host?.remove();
  host = undefined;
});

describe("invoke", () => {
  test("outside the native shell reports it and rejects every command", async () => {
    expect(inNativeShell()).toBe(false);
    await expect(invoke("recent_books")).rejects.toThrow(NO_HOST_MESSAGE);
  });

  test("passes the command and arguments and resolves with the reply (null for nothing)", async () => {
    host = installHostDouble((command) => (command === "plugin:app|version" ? "0.6.0" : undefined));
    expect(inNativeShell()).toBe(true);
    await expect(invoke("plugin:app|version")).resolves.toBe("0.6.0");
    await expect(invoke("book_save", { path: "/b.vesperline" })).resolves.toBeNull();
    expect(host.calls).toEqual([
      { command: "plugin:app|version", args: {} },
      { command: "book_save", args: { path: "/b.vesperline" } },
    ]);
  });

  test.each([
    ["an Error", new Error("database is locked")],
    ["a text", "database is locked"],
    ["an object with a message", { message: "database is locked" }],
  ])("rejects with an Error carrying the host's text when the host fails with %s", async (_, reason) => {
    host = installHostDouble(() => Promise.reject(reason));
    const failure = await invoke("book_save").catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(Error);
    expect((failure as Error).message).toBe("database is locked");
  });
});

describe("listen", () => {
  test("tells the host once per event and again when the last handler goes", async () => {
    host = installHostDouble();
    const first = vi.fn();
    const second = vi.fn();
    const offFirst = await listen("menu", first);
    const offSecond = await listen("menu", second);
    host.emit("menu", "save");
    expect(first).toHaveBeenCalledWith("save");
    expect(second).toHaveBeenCalledWith("save");

    offFirst();
    offFirst();
    host.emit("menu", "look-forest");
    expect(first).toHaveBeenCalledTimes(1);
    expect(second).toHaveBeenCalledTimes(2);
    expect(host.commands()).toEqual(["plugin:event|listen"]);

    offSecond();
    await Promise.resolve();
    expect(host.calls).toEqual([
      { command: "plugin:event|listen", args: { event: "menu" } },
      { command: "plugin:event|unlisten", args: { event: "menu" } },
    ]);
  });

  test("removes the handler again when the host refuses the subscription", async () => {
    host = installHostDouble(() => {
      throw new Error("not allowed");
    });
    const handler = vi.fn();
    await expect(listen("close-requested", handler)).rejects.toThrow("not allowed");
    host.emit("close-requested", null);
    expect(handler).not.toHaveBeenCalled();
  });
});

describe("shell commands", () => {
  test("window commands name the main window and carry their value", async () => {
    host = installHostDouble(() => null);
    await mainWindow.setSize({ width: 320, height: 600, logical: true });
    await mainWindow.setMinSize(null);
    await mainWindow.destroy();
    expect(host.calls).toEqual([
      { command: "plugin:window|set_size", args: { label: "main", value: { width: 320, height: 600, logical: true } } },
      { command: "plugin:window|set_min_size", args: { label: "main", value: null } },
      { command: "plugin:window|destroy", args: { label: "main" } },
    ]);
  });

  test("dialogs and the opener send their options", async () => {
    host = installHostDouble((command) => (command === "plugin:dialog|save" ? "/home/a/B.vesperline" : null));
    const filters = [{ name: "VESPERLINE book", extensions: ["vesperline", "vowlet"] }];
    await expect(saveDialog({ defaultPath: "/home/a/B.vesperline", filters })).resolves.toBe("/home/a/B.vesperline");
    await expect(openDialog({ filters })).resolves.toBeNull();
    await revealItemInDir("/home/a/B.vesperline");
    expect(host.calls.map((c) => c.args)).toEqual([
      { options: { defaultPath: "/home/a/B.vesperline", filters } },
      { options: { multiple: false, filters, defaultPath: undefined } },
      { path: "/home/a/B.vesperline", paths: ["/home/a/B.vesperline"] },
    ]);
  });
});

describe("the system opener", () => {
  afterEach(() => vi.restoreAllMocks());

  test("inside the program the system opener gets the link; its failure is the call's, and no window is opened", async () => {
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    host = installHostDouble(() => null);
    await openUrl("https://example.com/list");
    expect(host.calls).toEqual([{ command: "plugin:opener|open_url", args: { url: "https://example.com/list" } }]);
    host.answer(() => {
      throw new Error("Launcher xdg-open failed with 3");
    });
    await expect(openUrl("https://example.com/list")).rejects.toThrow("Launcher xdg-open failed with 3");
    expect(open).not.toHaveBeenCalled();
  });

  test("outside the program the link opens in a new browser window without access to the page", async () => {
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    await openUrl("https://example.com/list");
    expect(open).toHaveBeenCalledWith("https://example.com/list", "_blank", "noopener,noreferrer");
  });
});

describe("the menu", () => {
  const press = (init: KeyboardEventInit) => {
    const event = new KeyboardEvent("keydown", { key: "s", ctrlKey: true, cancelable: true, ...init });
    window.dispatchEvent(event);
    return event;
  };
  const saveKey = (key: KeyboardEvent) => (key.ctrlKey && key.key === "s" ? "save" : null);

  test("inside the program: the items chosen, and the keys named for it once per press, until stopped", async () => {
    host = installHostDouble(() => null);
    const chosen: string[] = [];
    const stop = listenToMenu((id) => chosen.push(id), saveKey);
    await new Promise((resolve) => setTimeout(resolve, 0)); // the host knows the page listens
    host.emit("menu", "open-notebook");
    expect(press({}).defaultPrevented).toBe(true);
    expect(press({ repeat: true }).defaultPrevented).toBe(true);
    expect(press({ key: "q" }).defaultPrevented).toBe(false);
    expect(chosen).toEqual(["open-notebook", "save"]);

    stop();
    host.emit("menu", "open-notebook");
    expect(press({}).defaultPrevented).toBe(false);
    expect(chosen).toEqual(["open-notebook", "save"]);
  });

  test("outside the program there is no menu: nothing is heard, no key taken, no mark set", async () => {
    const chosen: string[] = [];
    const stop = listenToMenu((id) => chosen.push(id), saveKey);
    expect(press({}).defaultPrevented).toBe(false);
    expect(chosen).toEqual([]);
    stop();
    await expect(setMenuStyle("forest")).resolves.toBeUndefined();
  });
});

test("outside the program the save dialog asks nothing and names no file", async () => {
  await expect(saveDialog({ defaultPath: "/home/a/B.vesperline" })).resolves.toBe("");
});
