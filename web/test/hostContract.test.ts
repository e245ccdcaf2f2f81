// The host's test double (support/hostDouble.ts) answers as the real host does. The same calls go
// to the real command gateway, through the host's gateway_driver program with the shell's held
// text in front of it, and to the double, whose handler hands each command as the double gives it
// to a second driver that runs the gateway alone. A difference in how the double puts a save's
// text together, holds or forgets its pieces, asks for them again, or hands the text to the
// command shows as a different answer or error text. The driver is built with the host
// (build/dev, or the path in GATEWAY_DRIVER); without it the test is skipped, except in CI.
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, describe, expect, test } from "vitest";
import type { HeldTextCall, HostBridge } from "../src/ipc/bridge";
import { DRIVER, Driver, HAVE_DRIVER, realBridge } from "./support/gatewayDriver";
import { installHostDouble } from "./support/hostDouble";

type Step = { command: string; args: Record<string, unknown>; text?: HeldTextCall };

/** Each step's outcome through a bridge, with the side's own folder written as DIR. */
async function outcomes(bridge: Pick<HostBridge, "invoke" | "invokeWithText">, steps: (dir: string) => Step[], dir: string) {
  const results: unknown[] = [];
  for (const step of steps(dir)) {
    try {
      const value = step.text ? await bridge.invokeWithText(step.command, step.args, step.text) : await bridge.invoke(step.command, step.args);
      results.push({ ok: value });
    } catch (error) {
      results.push({ error: error instanceof Error ? error.message : String(error) });
    }
  }
  return JSON.parse(JSON.stringify(results).split(dir).join("DIR")) as unknown[];
}

const AT = ["2025-03-05T09:00:00.000Z", "2025-03-05T09:01:00.000Z", "2025-03-05T09:02:00.000Z", "2025-03-05T09:03:00.000Z"];
const request = (at: string, changes: string[] = ["workingTitle", "author"]) => ({
  add_images: {},
  remove_images: [],
  changes,
  pasted: 0,
  at,
});
const pieces = (keys: string[], changed: [number, string][], call: string, base = ""): HeldTextCall => ({
  keys: keys.join("\n"),
  changed: changed.flat(),
  call,
  base,
});

/** A notebook's life through both sides: the held text's every turn, and the gateway's answers and refusals. */
function steps(dir: string): Step[] {
  const path = join(dir, "Moor.vesperline");
  const save = (at: string, text: HeldTextCall, args: Record<string, unknown> = { path, request: request(at) }): Step => ({
    command: "book_save",
    args,
    text,
  });
  const KEYS = ["title", "author", "end"];
  return [
    { command: "book_create", args: { path: join(dir, "Moor"), state: '{"workingTitle":"Moor"}', at: AT[0], replace: false } },
    save(AT[1]!, pieces(KEYS, [[0, '{"workingTitle":"Moor",'], [1, '"author":"Ann"'], [2, "}"]], "c1")),
    save(AT[2]!, pieces(KEYS, [[1, '"author":"Ann Reyes"']], "c2", "c1")),
    // A call built on a call no longer held, then on the call that failed: the host holds nothing.
    save(AT[3]!, pieces(KEYS, [[1, '"author":"A"']], "c3", "c1")),
    save(AT[3]!, pieces(KEYS, [[1, '"author":"A"']], "c4", "c2")),
    save(AT[3]!, pieces(KEYS, [[0, '{"workingTitle":"High Moor",'], [1, '"author":"Ann Reyes"'], [2, "}"]], "c5")),
    // A key the held call did not have.
    save(AT[3]!, pieces([...KEYS, "more"], [[0, '{"workingTitle":"Moor",']], "c6", "c5")),
    // Texts that are no book, no request at all.
    save(AT[3]!, pieces(["all"], [[0, '["a list"]']], "c7")),
    save(AT[3]!, pieces(["all"], [[0, "{"]], "c8")),
    save(AT[3]!, pieces(["all"], [[0, "{}"]], "c10"), { path }),
    save(AT[3]!, pieces([], [], "c11")),
    // The text goes only to a save; another command ignores it.
    { command: "book_open", args: { path, at: AT[3] }, text: pieces(["all"], [[0, "{}"]], "c12") },
    { command: "book_open", args: { path, at: AT[3] } },
    { command: "book_work_record", args: { path } },
    { command: "book_open", args: { path: join(dir, "none.vesperline"), at: AT[3] } },
    { command: "book_open", args: {} },
    { command: "no_such_command", args: {} },
  ];
}

describe.skipIf(!HAVE_DRIVER && !process.env.CI)("the host's test double and the real host", () => {
  const dirs: string[] = [];
  const drivers: Driver[] = [];
  const side = () => {
    const dir = mkdtempSync(join(tmpdir(), "vesperline-contract-"));
    dirs.push(dir);
    const driver = new Driver(dir);
    drivers.push(driver);
    return { dir, driver };
  };
  afterAll(() => {
    for (const driver of drivers) driver.close();
    for (const dir of dirs) rmSync(dir, { recursive: true, force: true });
  });

  test("give the same answers and the same error texts to the same calls", async () => {
    expect(existsSync(DRIVER), `no gateway_driver at ${DRIVER}: build the host first`).toBe(true);
    const real = side();
    const expected = await outcomes(realBridge(real.driver), steps, real.dir);

    const doubled = side();
    const double = installHostDouble((command, args) => doubled.driver.run({ cmd: command, args }));
    try {
      const actual = await outcomes(window.__VESPERLINE__!, steps, doubled.dir);
      expect(actual).toEqual(expected);
    } finally {
      double.remove();
    }
    // The calls reached the gateway and were answered, not refused as lines.
    expect(expected.filter((o) => JSON.stringify(o).includes("did not take the line"))).toEqual([]);
    expect(expected.length).toBe(steps("").length);
  });
});
