import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";

vi.mock("../text", async (original) => ({ ...(await original<typeof import("../text")>()), IS_WINDOWS: true }));

import { App } from "./App";

let host: HostDouble;

beforeEach(() => {
  host = installHostDouble((command) => {
    if (command === "recent_books") return [];
    if (command === "next_wip_number") return 1;
    return null;
  });
});

afterEach(() => host.remove());

function press(key: string, mods: Partial<KeyboardEventInit> = {}) {
  const event = new KeyboardEvent("keydown", { key, ctrlKey: true, bubbles: true, cancelable: true, ...mods });
  act(() => {
    document.body.dispatchEvent(event);
  });
  return event;
}

test("on Windows the File keys act once per press and the web view keeps the others", async () => {
  render(<App />);
  await screen.findByText("Your Notebooks will show up here once you've made one.");
  const opens = () => host.commands().filter((c) => c === "plugin:dialog|open").length;

  expect(press("o").defaultPrevented).toBe(true);
  expect(press("o", { repeat: true }).defaultPrevented).toBe(true);
  await act(async () => undefined);
  expect(opens()).toBe(1);

  expect(press("N", { shiftKey: true }).defaultPrevented).toBe(false);
  expect(press("S", { shiftKey: true }).defaultPrevented).toBe(false);
  expect(press("o", { altKey: true }).defaultPrevented).toBe(false);
  await act(async () => undefined);
  expect(opens()).toBe(1);
});
