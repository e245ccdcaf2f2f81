import { afterEach, beforeEach, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";

// Each test starts from a fresh page: nothing sent, nothing held.
let heldText: typeof import("./heldText");
let host: HostDouble;
beforeEach(async () => {
  vi.resetModules();
  heldText = await import("./heldText");
});
afterEach(() => host?.remove());

const args = { path: "/b.vesperline", request: { at: "t" } };
const whole = (text: string) => ({ path: "/b.vesperline", request: { state: text, at: "t" } });
const book = (title: string, notes: string[]): [string, string][] => [
  ["{", '{"workingTitle":'],
  ["t", JSON.stringify(title)],
  ["n", ',"notes":['],
  ...notes.map((note, i): [string, string] => [`n#${i}`, (i > 0 ? "," : "") + JSON.stringify(note)]),
  ["}", "]}"],
];
const textOf = (pieces: [string, string][]) => pieces.map(([, text]) => text).join("");
const save = (pieces: [string, string][]) => heldText.invokeWithHeldText("book_save", args, pieces, whole);

test("the first call sends every piece; later ones only the pieces whose text changed, each text whole on the host", async () => {
  host = installHostDouble(() => "done");
  const first = book('Salt "Road"', ["a long note\n", "another 🌊"]);
  await expect(save(first)).resolves.toBe("done");
  const second = book("Salt", ["a long note\n", "another 🌊"]);
  await save(second);
  // A note added, one taken out from the front: every element moves, and is sent for its place.
  const third = book("Salt", ["another 🌊", "new"]);
  await save(third);
  expect(host.calls.map((call) => call.text)).toEqual([textOf(first), textOf(second), textOf(third)]);
  expect(host.calls.map((call) => call.sent)).toEqual([
    first.map(([, text]) => text),
    ['"Salt"'],
    ['"another 🌊"', ',"new"'],
  ]);
  // The arguments cross as JSON.stringify writes them, the text beside them.
  expect(host.calls.map((call) => call.argsText)).toEqual(Array(3).fill(JSON.stringify(args)));
  expect(host.calls[2]!.args).toEqual(whole(textOf(third)));
});

test("when the host no longer holds the pieces, the call goes again once with every piece; an error is not retried", async () => {
  host = installHostDouble(() => null);
  const pieces = book("Salt", ["note"]);
  await save(pieces);
  host.forgetHeldText();
  await save(book("Salt Road", ["note"]));
  expect(host.calls.map((call) => call.sent)).toEqual([pieces.map(([, text]) => text), book("Salt Road", ["note"]).map(([, text]) => text)]);
  expect(host.calls[1]!.text).toBe(textOf(book("Salt Road", ["note"])));

  host.answer(() => {
    throw new Error("disk full");
  });
  await expect(save(book("Salt", ["note"]))).rejects.toThrow("disk full");
  expect(host.calls).toHaveLength(3);
});

test.each([
  ["a text that is not well-formed UTF-16", [["{", '{"t":'], ["t", '"lone \udc00"'], ["}", "}"]] as [string, string][]],
  ["a key holding a line break", [["{", "{"], ["a\nb", '"t":1'], ["}", "}"]] as [string, string][]],
])("%s goes the ordinary way, the text inside the arguments as JSON.stringify writes it", async (_, pieces) => {
  host = installHostDouble(() => null);
  await save(pieces);
  expect(host.calls).toEqual([{ command: "book_save", args: whole(textOf(pieces)) }]);
  expect(JSON.stringify(host.calls[0]!.args)).toContain(JSON.stringify(textOf(pieces)));
});

test("outside the native shell the call is refused", async () => {
  await expect(save(book("Salt", []))).rejects.toThrow("VESPERLINE's host is not available");
});
