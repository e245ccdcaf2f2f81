import { act, fireEvent, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { FocusClock } from "./FocusClock";
import { FOCUS_SETTINGS_KEY, MINUTE_MS } from "./focusTimer";
import { ownersPerTest } from "../../test/support/pageOwners";

const { owners, render } = ownersPerTest();
const focusTimer = () => owners().program.focusTimer;
const focusState = () => focusTimer().read();

beforeEach(() => {
  localStorage.clear();
});
afterEach(() => {
  act(() => focusTimer().dispose());
  vi.useRealTimers();
});

const stored = () => JSON.parse(localStorage.getItem(FOCUS_SETTINGS_KEY) ?? "null");

describe("own lengths in the picker", () => {
  test("typing 45 after clearing the field stores 45 and shows what was typed", async () => {
    const user = userEvent.setup();
    render(<FocusClock variant="card" />);
    await user.click(screen.getByRole("button", { name: "20:00 left. Change the timer" }));
    await user.click(screen.getByRole("button", { name: /MY OWN/ }));
    const field = screen.getByRole("spinbutton", { name: "FOCUS MIN" });
    await user.clear(field);
    expect(field).toHaveValue(null);
    await user.type(field, "45");
    expect(field).toHaveValue(45);
    expect(stored()).toMatchObject({ mode: "own", ownFocus: 45 });
    expect(screen.getByRole("button", { name: /MY OWN/ })).toHaveTextContent("45 on · no break");
  });

  test.each([
    ["FOCUS MIN", "300", 240, "ownFocus"],
    ["FOCUS MIN", "", 1, "ownFocus"],
    ["BREAK MIN", "", 0, "ownBreak"],
  ])("%s given %j stores %i and shows it once the field is left", async (name, typed, value, member) => {
    const user = userEvent.setup();
    act(() => {
      focusTimer().pick("own");
      focusTimer().openPicker();
    });
    render(<FocusClock variant="slim" />);
    const field = screen.getByRole("spinbutton", { name });
    await user.clear(field);
    if (typed) await user.type(field, typed);
    expect(stored()[member]).toBe(value);
    fireEvent.blur(field);
    expect(field).toHaveValue(value);
  });
});

describe("the clock", () => {
  test("a fresh clock is untouched: no start-over, digits 20:00, label FOCUS · 20 MIN", () => {
    const { container } = render(<FocusClock variant="card" />);
    expect(container.firstChild).toHaveClass("focus-clock", "is-card", "is-untouched");
    expect(screen.queryByRole("button", { name: "Start over" })).toBeNull();
    expect(screen.getByText("FOCUS")).toHaveTextContent("FOCUS · 20 MIN");
  });

  test("start, pause and start over drive the one timer that every view shows", async () => {
    vi.useFakeTimers();
    render(
      <>
        <FocusClock variant="header" />
        <FocusClock variant="card" />
      </>,
    );
    fireEvent.click(screen.getAllByRole("button", { name: "Start" })[0]!);
    act(() => {
      vi.advanceTimersByTime(61_000);
    });
    expect(screen.getAllByRole("button", { name: "18:59 left. Change the timer" })).toHaveLength(2);
    fireEvent.click(screen.getAllByRole("button", { name: "Pause" })[1]!);
    expect(focusState().running).toBe(false);
    fireEvent.click(screen.getAllByRole("button", { name: "Start over" })[0]!);
    expect(screen.getAllByText("20:00")).toHaveLength(2);
  });

  test("a phase end marks the clock for six seconds", () => {
    vi.useFakeTimers();
    act(() => focusTimer().setOwn("focus", 1));
    const { container } = render(<FocusClock variant="slim" />);
    act(() => focusTimer().start());
    act(() => {
      vi.advanceTimersByTime(MINUTE_MS + 250);
    });
    expect(container.firstChild).toHaveClass("is-ended");
    expect(screen.getByText("01:00")).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(6_000);
    });
    expect(container.firstChild).not.toHaveClass("is-ended");
  });

  test("pomodoro card: the dots count the rounds, all four during the long break", () => {
    vi.useFakeTimers();
    act(() => focusTimer().pick("pomodoro"));
    render(<FocusClock variant="card" />);
    expect(screen.getByRole("img", { name: "0 of 4 rounds before the long break" })).toBeInTheDocument();
    for (let round = 0; round < 4; round++) {
      act(() => focusTimer().start());
      act(() => {
        vi.advanceTimersByTime(25 * MINUTE_MS + 250);
      });
      if (round < 3) {
        act(() => focusTimer().start());
        act(() => {
          vi.advanceTimersByTime(5 * MINUTE_MS + 250);
        });
      }
    }
    expect(screen.getByRole("img", { name: "4 of 4 rounds before the long break" })).toBeInTheDocument();
    expect(screen.getByText("BREAK")).toHaveTextContent("BREAK · POMODORO");
    act(() => focusTimer().start());
    act(() => {
      vi.advanceTimersByTime(15 * MINUTE_MS + 250);
    });
    expect(screen.getByRole("img", { name: "0 of 4 rounds before the long break" })).toBeInTheDocument();
  });
});

describe("closing the picker by key", () => {
  test.each([
    ["header", "Done"],
    ["card", "Done"],
    ["header", "Escape"],
    ["card", "Escape"],
  ] as const)("in the %s clock, %s closes it and gives the focus back to the digits", async (variant, how) => {
    const user = userEvent.setup();
    render(<FocusClock variant={variant} />);
    await user.click(screen.getByRole("button", { name: /left\. Change the timer/ }));
    await user.click(screen.getByRole("button", { name: /POMODORO/ }));
    expect(focusState().picking).toBe(true);
    if (how === "Done") await user.click(screen.getByRole("button", { name: "Done" }));
    else await user.keyboard("{Escape}");
    expect(focusState().picking).toBe(false);
    expect(screen.getByRole("button", { name: /left\. Change the timer/ })).toHaveFocus();
  });
});

describe("Start and Pause", () => {
  test.each(["header", "slim", "card"] as const)("are two controls in the %s clock, the focus carried from one to the other", async (variant) => {
    render(<FocusClock variant={variant} />);
    const user = userEvent.setup();
    const start = screen.getByRole("button", { name: "Start" });
    start.focus();
    await user.keyboard("{Enter}");
    const pause = screen.getByRole("button", { name: "Pause" });
    expect(pause).not.toBe(start);
    expect(pause).toHaveFocus();
    await user.keyboard("{Enter}");
    expect(screen.getByRole("button", { name: "Start" })).toHaveFocus();
  });
});
