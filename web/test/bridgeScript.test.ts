// The script the shell injects into the page, run here against a stand-in for the host's channel:
// what its calls put in their messages and how it reads the host's answers.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { beforeAll, beforeEach, describe, expect, test, vi } from "vitest";
import type { HostBridge } from "../src/ipc/bridge";

const RESEND = "resend";
type Message = Record<string, unknown>;

const sent: Message[] = [];
// The host's next answer to a message; by default the message's arguments as the reply's text.
let answerNext: ((message: Message) => Promise<unknown>) | null = null;

function receive(message: Message): Promise<unknown> {
  sent.push(message);
  const answer = answerNext;
  answerNext = null;
  return answer ? answer(message) : Promise.resolve(JSON.stringify({ args: message.args }));
}

// The channel on which the page tells the shell which input marker it saw.
const marks = { postMessage: vi.fn() };
const FIRST_MARK = 0xfdd0;

let bridge: HostBridge;
beforeAll(() => {
  const source = readFileSync(resolve(__dirname, "../../src/shell/bridge_script.js"), "utf8");
  Object.assign(window, { webkit: { messageHandlers: { vesperline: { postMessage: receive }, vesperlineInput: marks } } });
  type Start = (channel: string, token: string, resend: string, input: string, firstMark: number, markCount: number) => void;
  (new Function(`return (\n${source}\n);`)() as Start)("vesperline", "t0k", RESEND, "vesperlineInput", FIRST_MARK, 32);
  bridge = window.__VESPERLINE__!;
});
beforeEach(() => {
  answerNext = null;
});

const last = () => sent.at(-1)!;
const withText = (changed: (number | string)[], keys = "{\nn#0\n}") =>
  bridge.invokeWithText("book_save", { path: "/b" }, { keys, changed, call: "p-2", base: "p-1" });

test("a call with a long text sends its arguments as JSON and the text's keys, changed pieces and call names beside them", async () => {
  const note = JSON.stringify({ body: 'a "long" note\n \u2028 🌊' });
  await expect(withText([1, note])).resolves.toEqual({ reply: { args: '{"path":"/b"}' } });
  expect(last()).toEqual({
    token: "t0k",
    cmd: "book_save",
    args: '{"path":"/b"}',
    keys: "{\nn#0\n}",
    changed: [1, note],
    call: "p-2",
    base: "p-1",
    reply: expect.stringMatching(/^r\d+$/),
  });
});

test("the host's note that it does not hold the pieces left out is no reply: the call is to go again", async () => {
  answerNext = () => Promise.resolve({ [RESEND]: "p-2" });
  await expect(withText([])).resolves.toEqual({ resend: true });
  // The same note to an ordinary call is no reply either: it answers null, as any object without text.
  answerNext = () => Promise.resolve({ [RESEND]: "x" });
  await expect(bridge.invoke("book_open", {})).resolves.toBeNull();
  // An error is the command's.
  answerNext = () => Promise.reject(new Error("disk full"));
  await expect(withText([])).rejects.toThrow("disk full");
});

test.each([
  ["a piece with a lone surrogate", [1, '"lone \udc00"'], "{\nn#0\n}"],
  ["a piece that is no text", [1, 5], "{\nn#0\n}"],
  ["keys with a lone surrogate", [], "{\n\ud800\n}"],
] as const)("%s has no UTF-8 form to cross in and is refused before anything is sent", async (_, changed, keys) => {
  const before = sent.length;
  await expect(withText([...changed], keys)).rejects.toThrow(TypeError);
  expect(sent.length).toBe(before);
});

describe("a large reply's text, given by the program's extension under the call's id", () => {
  const text = JSON.stringify({ state: '{"workingTitle":"Salt \u2028 Road"}', images: { a: "data:image/webp;base64,AAAA" } });
  /** The host's answer, held until the test gives it. */
  function holdAnswer() {
    let answer!: (reply: unknown) => void;
    let fail!: (error: Error) => void;
    let message!: Message;
    answerNext = (m) => {
      message = m;
      return new Promise((resolve, reject) => {
        answer = resolve;
        fail = reject;
      });
    };
    return { answer: (reply: unknown) => answer(reply), fail: (error: Error) => fail(error), id: () => message.reply as string };
  }

  test("is the reply of the call that waits under that id, once", async () => {
    answerNext = (message) => {
      bridge.takeReply!(message.reply as string, text);
      return Promise.resolve({ shared: message.reply });
    };
    await expect(bridge.invoke("book_open", { path: "/b.vesperline" })).resolves.toEqual(JSON.parse(text));
    // Each call waits under an id of its own.
    const ids = sent.slice(-1).map((message) => message.reply);
    await bridge.invoke("recent_books", {});
    expect(last().reply).not.toBe(ids[0]);
    // Taken, it is gone: the id takes nothing more.
    expect(() => bridge.takeReply!(ids[0] as string, text)).toThrow();
  });

  test("a reply whose text never came, or came under another call's id, fails; it does not answer null", async () => {
    answerNext = (message) => Promise.resolve({ shared: message.reply });
    await expect(bridge.invoke("book_open", {})).rejects.toThrow("the reply's text did not reach the page");
    const first = holdAnswer();
    const firstCall = bridge.invoke("book_open", {});
    const firstId = first.id();
    answerNext = (message) => {
      bridge.takeReply!(message.reply as string, text);
      return Promise.resolve({ shared: firstId });
    };
    await expect(bridge.invoke("book_open", {})).rejects.toThrow("the reply's text did not reach the page");
    first.answer("null");
    await expect(firstCall).resolves.toBeNull();
  });

  test.each([
    ["an id no call waits under", () => "r999999"],
    ["no text", () => null],
  ])("is refused, and not kept, for %s", async (_, idOf) => {
    const held = holdAnswer();
    const waiting = bridge.invoke("book_open", {});
    const id = idOf() ?? held.id();
    expect(() => bridge.takeReply!(id, idOf() === null ? (5 as unknown as string) : text)).toThrow();
    held.answer({ shared: held.id() });
    await expect(waiting).rejects.toThrow("the reply's text did not reach the page");
  });

  test("is kept once while its call waits, and goes when the call ends, answered or failed", async () => {
    for (const end of ["answered", "failed"] as const) {
      const held = holdAnswer();
      const waiting = bridge.invoke("book_open", {});
      bridge.takeReply!(held.id(), text);
      expect(() => bridge.takeReply!(held.id(), "another text")).toThrow();
      if (end === "answered") {
        // Answered the ordinary way: the text given is dropped.
        held.answer(JSON.stringify({ plain: true }));
        await expect(waiting).resolves.toEqual({ plain: true });
      } else {
        held.fail(new Error("database is locked"));
        await expect(waiting).rejects.toThrow("database is locked");
      }
      expect(() => bridge.takeReply!(held.id(), text)).toThrow();
    }
  });
});

test("key events a script makes are neither counted as the engine's nor taken for the shell's markers", () => {
  const seen = bridge.keyEventsSeen!();
  const field = document.body.appendChild(document.createElement("input"));
  const heard: string[] = [];
  field.addEventListener("keyup", (event) => heard.push(event.key));
  field.dispatchEvent(new KeyboardEvent("keydown", { key: "a", bubbles: true }));
  field.dispatchEvent(new KeyboardEvent("keyup", { key: "a", bubbles: true }));
  // A page that makes key events of its own would otherwise look to the shell as if it were still
  // taking keys, and a lost marker would hold the input while it did.
  expect(bridge.keyEventsSeen!()).toBe(seen);

  // Only the engine's own events carry the shell's markers: one made by a script goes its way.
  field.dispatchEvent(new KeyboardEvent("keyup", { key: String.fromCharCode(FIRST_MARK + 3), bubbles: true, cancelable: true }));
  expect(heard).toEqual(["a", String.fromCharCode(FIRST_MARK + 3)]);
  expect(marks.postMessage).not.toHaveBeenCalled();
  field.remove();
});
