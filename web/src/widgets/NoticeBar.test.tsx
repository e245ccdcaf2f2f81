import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { expect, test, vi } from "vitest";
import { NoticeRegions } from "./NoticeBar";

// The room the notice asks for at the window's foot as placing it finds (jsdom lays nothing out).
const placing = vi.hoisted(() => ({ room: 0 }));
vi.mock("./noticePlace", async (original) => ({
  ...(await original<typeof import("./noticePlace")>()),
  placeNotice: () => placing.room,
}));

test("each notice comes into a live region that was there before it: errors interrupt, info waits its turn", () => {
  const onDismiss = vi.fn();
  const { container, rerender } = render(<NoticeRegions notice={null} onDismiss={onDismiss} />);
  const [assertive, polite] = Array.from(container.querySelectorAll<HTMLElement>("[aria-live]"));
  expect(assertive).toHaveAttribute("aria-live", "assertive");
  expect(polite).toHaveAttribute("aria-live", "polite");
  expect(container).toHaveTextContent("");

  rerender(<NoticeRegions notice={{ text: "Couldn't save: disk full", kind: "error" }} onDismiss={onDismiss} />);
  expect(container.querySelector("[aria-live=assertive]")).toBe(assertive);
  expect(assertive).toContainElement(screen.getByRole("alert"));
  expect(screen.getByRole("alert")).toHaveTextContent("Couldn't save: disk full");

  rerender(<NoticeRegions notice={{ text: "Saved", kind: "info" }} onDismiss={onDismiss} />);
  expect(container.querySelector("[aria-live=polite]")).toBe(polite);
  expect(polite).toContainElement(screen.getByRole("status"));
  expect(screen.queryByRole("alert")).toBeNull();
});

test.each([
  ["the same words said again", { text: "Couldn't save: disk full", kind: "error" as const }],
  ["a notice that replaces one and carries the failed save's line", { text: "Couldn't open it", kind: "error" as const, standing: "Couldn't save: disk full" }],
])("%s comes as a new element, so it is announced", (_name, next) => {
  const first = { text: "Couldn't save: disk full", kind: "error" as const };
  const { container, rerender } = render(<NoticeRegions notice={first} onDismiss={vi.fn()} />);
  const before = container.querySelector(".notice");
  rerender(<NoticeRegions notice={next} onDismiss={vi.fn()} />);
  expect(container.querySelector(".notice")).not.toBe(before);
  expect(container.querySelector(".notice")).toHaveTextContent(next.text);
});

test("a notice whose failed save's line alone goes stays the element it was", () => {
  const { container, rerender } = render(
    <NoticeRegions notice={{ text: "Saved your record", kind: "error", standing: "Couldn't save: disk full" }} onDismiss={vi.fn()} />,
  );
  const before = container.querySelector(".notice");
  rerender(<NoticeRegions notice={{ text: "Saved your record", kind: "error" }} onDismiss={vi.fn()} />);
  expect(container.querySelector(".notice")).toBe(before);
  expect(container.querySelector(".notice-standing")).toBeNull();
});

test("Dismiss gives the focus back to where the writer was when the notice came", async () => {
  const field = document.createElement("input");
  document.body.append(field);
  field.focus();
  const Shown = () => {
    const [notice, setNotice] = useState<{ text: string; kind: "error" } | null>({ text: "Couldn't save: disk full", kind: "error" });
    return <NoticeRegions notice={notice} onDismiss={() => setNotice(null)} />;
  };
  render(<Shown />);
  const user = userEvent.setup();
  await user.tab();
  expect(screen.getByRole("button", { name: "Dismiss" })).toHaveFocus();
  await user.keyboard("{Enter}");
  expect(screen.queryByRole("alert")).toBeNull();
  expect(field).toHaveFocus();
  field.remove();
});

test("the room a notice asks for at the window's foot is handed on while it shows, and given back when it goes", () => {
  const onRoom = vi.fn();
  placing.room = 76;
  const { rerender } = render(<NoticeRegions notice={{ text: "Saved", kind: "info" }} onDismiss={vi.fn()} onRoom={onRoom} />);
  expect(onRoom.mock.calls).toEqual([[76]]);
  placing.room = 0;
  rerender(<NoticeRegions notice={null} onDismiss={vi.fn()} onRoom={onRoom} />);
  expect(onRoom.mock.calls).toEqual([[76], [0]]);
  placing.room = 0;
  rerender(<NoticeRegions notice={{ text: "Saved again", kind: "info" }} onDismiss={vi.fn()} onRoom={onRoom} />);
  // A notice that finds a free place asks for nothing.
  expect(onRoom.mock.calls).toEqual([[76], [0]]);
});
