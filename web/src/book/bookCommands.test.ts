import { afterEach, expect, test } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import { bookCommands } from "./bookCommands";

let host: HostDouble | undefined;
afterEach(() => host?.remove());

test("open parses the stored text and keeps only text pictures", async () => {
  host = installHostDouble(() => ({ state: '{"workingTitle":"T"}', images: { a: "data:x", b: 5 } }));
  await expect(bookCommands.open("/b.vesperline")).resolves.toEqual({ state: { workingTitle: "T" }, images: { a: "data:x" } });
  expect(host.calls[0]!.args).toEqual({ path: "/b.vesperline", at: expect.stringMatching(/Z$/) });
});

test.each([null, {}, { state: 5 }])("open refuses a reply without a state text (%j)", async (reply) => {
  host = installHostDouble(() => reply);
  await expect(bookCommands.open("/b.vesperline")).rejects.toThrow("the notebook file holds no book");
});

test("save sends the request in its member order, pasted 0 when not given, as the texts JSON.stringify gives", async () => {
  host = installHostDouble(() => null);
  const path = '/b "quoted"\\ü.vesperline';
  const add_images = { p: "data:image/webp;base64,QUJD" };
  const pieces: [string, string][] = [["{", '{"a":'], ["a", '"line\nbreak \\"quoted\\" \u2028"'], ["b", ',"b c":[1]}']];
  const state = '{"a":"line\nbreak \\"quoted\\" \u2028","b c":[1]}';
  await bookCommands.save(path, { at: "t", changes: ["author"], remove_images: ["old"], add_images, state: pieces });
  const request = host.calls[0]!.args.request as Record<string, unknown>;
  expect(Object.keys(request)).toEqual(["state", "add_images", "remove_images", "changes", "pasted", "at"]);
  expect(request.pasted).toBe(0);
  // The state crosses beside the other arguments.
  expect(host.calls[0]!.argsText).toBe(
    JSON.stringify({ path, request: { add_images, remove_images: ["old"], changes: ["author"], pasted: 0, at: "t" } }),
  );
  expect(host.calls[0]!.text).toBe(state);
});
