// The guard that no timer outlives its test: what it lets run, what it refuses, and that it
// cancels what it refuses.
import { describe, expect, test, vi } from "vitest";
import { takeLeftovers } from "./timerGuard";

// Whether a Node timer was cancelled (or has fired and is spent).
const spent = (handle: ReturnType<typeof setTimeout>) => (handle as unknown as { _destroyed: boolean })._destroyed;

describe("a timer still pending when its test ends", () => {
  test.each([
    ["a timeout not due yet", () => setTimeout(() => undefined, 1_000), /setTimeout of 1000 ms at .*timerGuard\.test\.ts:\d+/],
    ["an interval, however short", () => setInterval(() => undefined, 5), /setInterval of 5 ms/],
    ["a timeout started by a due one", () => setTimeout(() => setTimeout(() => undefined, 1_000), 0), /setTimeout of 1000 ms/],
  ])("fails the test and is cancelled: %s", async (_name, start, message) => {
    const handle = start();
    const error = await takeLeftovers();
    expect(error?.message).toMatch(message);
    expect(error?.message).toContain(`"${expect.getState().testPath!.split("/web/")[1]} > a timer still pending`);
    expect(spent(handle)).toBe(true);
    expect(await takeLeftovers()).toBeNull();
  });

  test("a frame requested again on every frame fails the test", async () => {
    const frame = () => requestAnimationFrame(frame);
    frame();
    expect((await takeLeftovers())?.message).toMatch(/requestAnimationFrame of 17 ms/);
  });

  test.each([
    ["cancelled", () => clearTimeout(setTimeout(() => undefined, 1_000))],
    ["cancelled by its number", () => clearTimeout(Number(setTimeout(() => undefined, 1_000)))],
    ["an interval cancelled by clearTimeout", () => clearTimeout(setInterval(() => undefined, 5))],
    ["a frame cancelled", () => cancelAnimationFrame(requestAnimationFrame(() => undefined))],
  ])("is no failure when %s", async (_name, start) => {
    start();
    expect(await takeLeftovers()).toBeNull();
  });

  test.each([
    ["a timeout already due", (done: () => void) => setTimeout(done, 0)],
    ["a frame", (done: () => void) => requestAnimationFrame(done)],
  ])("is let run first when it is %s", async (_name, start) => {
    const done = vi.fn();
    start(done);
    expect(await takeLeftovers()).toBeNull();
    expect(done).toHaveBeenCalledOnce();
  });

  test("under fake timers is none of the guard's, and real timers are followed again after them", async () => {
    vi.useFakeTimers();
    setTimeout(() => undefined, 1_000);
    requestAnimationFrame(() => undefined);
    vi.useRealTimers();
    expect(await takeLeftovers()).toBeNull();
    setTimeout(() => undefined, 1_000);
    expect((await takeLeftovers())?.message).toMatch(/setTimeout of 1000 ms/);
  });
});
