// The real host for web tests: the host's gateway_driver program (built with the host in
// build/dev, or at the path in GATEWAY_DRIVER), one process per home folder, and a bridge that
// sends the page's calls to it as the shell's bridge does.
import { spawn, type ChildProcessWithoutNullStreams } from "node:child_process";
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import type { HostBridge } from "../../src/ipc/bridge";

export const DRIVER =
  process.env.GATEWAY_DRIVER ?? resolve(dirname(fileURLToPath(import.meta.url)), "../../../build/dev/tests/tools/gateway_driver");
export const HAVE_DRIVER = existsSync(DRIVER);

/** One gateway_driver process in a home of its own: one command line in, its answer line out. */
export class Driver {
  private readonly child: ChildProcessWithoutNullStreams;
  private readonly waiting: ((line: string) => void)[] = [];
  /** The Notebook menu's style items after the last set_notebook_menu: [style, enabled, checked]. */
  menu: [string, boolean, boolean][] = [];

  constructor(readonly dir: string) {
    const env: NodeJS.ProcessEnv = { ...process.env, HOME: join(dir, "home"), GATEWAY_DRIVER_OPENER_LOG: join(dir, "opened.txt") };
    delete env.XDG_DATA_HOME;
    delete env.GATEWAY_DRIVER_OPENER_FAIL;
    this.child = spawn(DRIVER, [], { env });
    createInterface({ input: this.child.stdout }).on("line", (line) => this.waiting.shift()?.(line));
  }

  /** The driver's answer to one line: {ok}, {err}, {unhandled}, {resend} or {driver_error}. */
  async send(line: Record<string, unknown>): Promise<Record<string, unknown>> {
    const answer = new Promise<string>((done) => this.waiting.push(done));
    // set_notebook_menu is answered with a second line, the menu's marks.
    const menu = line.cmd === "set_notebook_menu" ? new Promise<string>((done) => this.waiting.push(done)) : null;
    this.child.stdin.write(`${JSON.stringify(line)}\n`);
    const parsed = JSON.parse(await answer) as Record<string, unknown>;
    if (menu) this.menu = (JSON.parse(await menu) as { menu: [string, boolean, boolean][] }).menu;
    return parsed;
  }

  /** The reply of a command the driver ran, or its error text thrown as the bridge rejects. */
  async run(line: Record<string, unknown>): Promise<unknown> {
    return answerOf(await this.send(line), String(line.cmd));
  }

  close(): void {
    this.child.stdin.end();
  }
}

/** The real host behind a bridge: the shell's held text and the gateway (no events). */
export function realBridge(driver: Driver): HostBridge {
  return {
    on: () => 0,
    off: () => undefined,
    invoke: (cmd, args) => driver.run({ cmd, args: args ?? {} }),
    async invokeWithText(cmd, args, text) {
      const answer = await driver.send({ cmd, args, text });
      // The bridge turns the shell's note into the page's sign to send every piece again.
      if ("resend" in answer) return { resend: true as const };
      return { reply: answerOf(answer, cmd) };
    },
  };
}

/** The reply in a driver's answer, or its error text thrown as the bridge rejects. */
function answerOf(answer: Record<string, unknown>, cmd: string): unknown {
  if ("ok" in answer) return answer.ok;
  if ("err" in answer) throw new Error(String(answer.err));
  // The shell answers a command the gateway does not know with this text.
  if ("unhandled" in answer) throw new Error(`Command ${cmd} not found`);
  throw new Error(`the driver did not take the line: ${JSON.stringify(answer)}`);
}

