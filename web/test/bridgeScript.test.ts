// The script the shell injects into the page, run here against a stand-in for the host's channel
// that holds a long text's pieces as the host does: what a call sending a text piece by piece
// puts in its messages.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { beforeAll, expect, test } from "vitest";
import type { HostBridge, TextPieces } from "../src/ipc/bridge";

const NOT_HELD = "the text's earlier pieces are not held";
type Message = Record<string, unknown>;

const sent: Message[] = [];
const host = {
  held: null as { call: string; pieces: Map<string, string> } | null,
  failNext: null as string | null,
  // The next reply's text, handed over as the program's extension does: given to the bridge under
  // an id, the reply carrying only the id. `given: false` leaves the text out.
  shareNext: null as { text: string; given: boolean } | null,
};
let shared = 0;

// What the host does with a message: the text from its pieces, the unchanged ones from the call
// held (refused, and nothing held, when that is not the call they came from).
function receive(message: Message): Promise<unknown> {
  sent.push(message);
  if (host.shareNext !== null) {
    const { text, given } = host.shareNext;
    host.shareNext = null;
    const id = `reply-${(shared += 1)}`;
    if (given) bridge.takeReply!(id, text);
    return Promise.resolve({ shared: id });
  }
  if (host.failNext !== null) {
    const error = host.failNext;
    host.failNext = null;
    return Promise.reject(new Error(error));
  }
  if (typeof message.keys !== "string") return Promise.resolve(JSON.stringify({ args: message.args }));
  const keys = message.keys.split("\n");
  const changed = new Map<number, string>();
  const list = message.changed as (number | string)[];
  for (let i = 0; i < list.length; i += 2) changed.set(list[i] as number, list[i + 1] as string);
  const held = host.held !== null && message.base !== "" && message.base === host.held.call ? host.held.pieces : null;
  const texts = keys.map((key, i) => changed.get(i) ?? held?.get(key));
  if (texts.some((text) => text === undefined)) {
    host.held = null;
    return Promise.reject(new Error(NOT_HELD));
  }
  host.held = { call: message.call as string, pieces: new Map(keys.map((key, i) => [key, texts[i] as string])) };
  return Promise.resolve(JSON.stringify({ args: `${message.args as string}${JSON.stringify(texts.join(""))}${message.tail as string}` }));
}

let bridge: HostBridge;
beforeAll(() => {
  const source = readFileSync(resolve(__dirname, "../../src/shell/bridge_script.js"), "utf8");
  Object.assign(window, { webkit: { messageHandlers: { vesperline: { postMessage: receive } } } });
  (new Function(`return (\n${source}\n);`)() as (channel: string, token: string, notHeld: string) => void)("vesperline", "t0k", NOT_HELD);
  bridge = window.__VESPERLINE__!;
});

const save = (pieces: TextPieces) => bridge.invokeWithPieces("book_save", '{"state":', pieces, "}") as Promise<{ args: string }>;
const last = () => sent.at(-1)!;
const argsOf = (...texts: string[]) => ({ args: `{"state":${JSON.stringify(texts.join(""))}}` });

test("a text crosses piece by piece: after the first call, only the pieces whose text changed", async () => {
  const note = JSON.stringify({ body: 'a "long" note\n' });
  await expect(save([["{", '{"notes":['], ["n#0", note], ["}", "]}"]])).resolves.toEqual(argsOf('{"notes":[', note, "]}"));
  expect(last()).toMatchObject({ token: "t0k", cmd: "book_save", args: '{"state":', tail: "}", base: "", keys: "{\nn#0\n}" });
  expect(last().changed).toEqual([0, '{"notes":[', 1, note, 2, "]}"]);

  const first = last().call;
  await expect(save([["{", '{"notes":['], ["n#0", note], ["n#1", ',"two"'], ["}", "]}"]])).resolves.toEqual(
    argsOf('{"notes":[', note, ',"two"', "]}"),
  );
  expect(last()).toMatchObject({ base: first, keys: "{\nn#0\nn#1\n}", changed: [2, ',"two"'] });
  expect(last().call).not.toBe(first);

  // The host no longer holds them (the call is refused): the same call goes again with every piece.
  host.held = null;
  const before = sent.length;
  await expect(save([["{", '{"notes":['], ["n#0", note], ["}", "]}"]])).resolves.toEqual(argsOf('{"notes":[', note, "]}"));
  expect(sent.slice(before).map((message) => message.changed)).toEqual([[], [0, '{"notes":[', 1, note, 2, "]}"]]);
  expect(last().base).toBe("");

  // Any other error is the caller's, and not sent again.
  host.failNext = "disk full";
  const count = sent.length;
  await expect(save([["{", "{"], ["}", "}"]])).rejects.toThrow("disk full");
  expect(sent.length).toBe(count + 1);
});

test.each([
  ["a text that is not well-formed UTF-16", [["{", '{"t":'], ["t", '"lone \udc00"'], ["}", "}"]]],
  ["a key holding a line break", [["{", "{"], ["a\nb", '"t":1'], ["}", "}"]]],
] as const)("%s sends the arguments whole, as JSON.stringify writes them", async (_, pieces) => {
  const text = pieces.map(([, piece]) => piece).join("");
  await expect(save(pieces)).resolves.toEqual(argsOf(text));
  expect(last().keys).toBeUndefined();
  expect(last().args).toBe(`{"state":${JSON.stringify(text)}}`);
});

test("a large reply's text given to the bridge under an id is the reply; a reply whose text never came fails", async () => {
  const text = JSON.stringify({ state: '{"workingTitle":"Salt \u2028 Road"}', images: { a: "data:image/webp;base64,AAAA" } });
  host.shareNext = { text, given: true };
  await expect(bridge.invoke("book_open", { path: "/b.vesperline" })).resolves.toEqual(JSON.parse(text));
  // A reply whose text the bridge was never given fails; it does not answer null.
  host.shareNext = { text, given: false };
  await expect(bridge.invoke("book_open", {})).rejects.toThrow("the reply's text did not reach the page");
  expect(() => bridge.takeReply!("x", 5 as unknown as string)).toThrow(TypeError);
});
