// The command gateway as the page calls it, without the program: gateway_driver, a test tool of the
// dev build tree, which is not installed with the program (so the tests also run against an
// installed one), or the one VESPERLINE_GATEWAY_DRIVER names.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { REPO } from "./app.mjs";

export const GATEWAY_DRIVER = process.env.VESPERLINE_GATEWAY_DRIVER ?? join(REPO, "build/dev/tests/tools/gateway_driver");

/** Runs one command through the gateway with the environment `env`: its reply, {ok} or {error}. */
export async function gateway(env, cmd, args) {
  if (!existsSync(GATEWAY_DRIVER)) {
    throw new Error(
      `gateway_driver is not built (${GATEWAY_DRIVER}): build it with ` +
        "`cmake --build build/dev --target gateway_driver`, or name it in VESPERLINE_GATEWAY_DRIVER",
    );
  }
  const child = spawn(GATEWAY_DRIVER, [], { env, stdio: ["pipe", "pipe", "ignore"] });
  let out = "";
  child.stdout.on("data", (d) => (out += d));
  child.stdin.end(`${JSON.stringify({ cmd, args })}\n`);
  await new Promise((resolve) => child.on("close", resolve));
  return JSON.parse(out.split("\n")[0]);
}
