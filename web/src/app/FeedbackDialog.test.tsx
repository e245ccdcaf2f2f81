import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import { FEEDBACK_ADDRESS } from "../text";
import { FeedbackDialog } from "./FeedbackDialog";

let host: HostDouble | undefined;
afterEach(() => {
  host?.remove();
  host = undefined;
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function setup() {
  const onClose = vi.fn();
  render(<FeedbackDialog onClose={onClose} />);
  return { onClose };
}

describe("FeedbackDialog", () => {
  test("shows the address; Escape, the scrim and the close button close it, clicks inside do not", async () => {
    const user = userEvent.setup();
    const { onClose } = setup();
    expect(screen.getByRole("dialog", { name: "Send Feedback" })).toHaveTextContent(FEEDBACK_ADDRESS);
    await user.click(screen.getByText(FEEDBACK_ADDRESS));
    expect(onClose).not.toHaveBeenCalled();
    await user.keyboard("{Escape}");
    await user.click(document.querySelector(".dialog-scrim")!);
    await user.click(screen.getByRole("button", { name: "Close" }));
    expect(onClose).toHaveBeenCalledTimes(3);
  });

  test("copies the address and says Copied for two seconds", async () => {
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    setup();
    vi.useFakeTimers();
    await act(async () => {
      screen.getByRole("button", { name: "Copy address" }).click();
    });
    expect(writeText).toHaveBeenCalledWith(FEEDBACK_ADDRESS);
    expect(screen.getByRole("button", { name: "Copied" })).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(1999);
    });
    expect(screen.getByRole("button", { name: "Copied" })).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(screen.getByRole("button", { name: "Copy address" })).toBeInTheDocument();
  });

  test("each copy restarts the two seconds of Copied", async () => {
    Object.defineProperty(navigator, "clipboard", { value: { writeText: () => Promise.resolve() }, configurable: true });
    setup();
    vi.useFakeTimers();
    const copy = () => act(async () => screen.getByRole("button", { name: /Cop/ }).click());
    await copy();
    act(() => {
      vi.advanceTimersByTime(1500);
    });
    await copy();
    act(() => {
      vi.advanceTimersByTime(1999);
    });
    expect(screen.getByRole("button", { name: "Copied" })).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(screen.getByRole("button", { name: "Copy address" })).toBeInTheDocument();
  });

  test.each([
    ["the editing command copies", "Copied", true],
    ["nothing can copy", "Copy address", false],
  ])("when the clipboard refuses and %s the button reads %s", async (_, label, copies) => {
    const user = userEvent.setup();
    setup();
    vi.spyOn(navigator.clipboard, "writeText").mockRejectedValue(new Error("not allowed"));
    const execCommand = vi.fn(() => copies);
    document.execCommand = execCommand;
    await user.click(screen.getByRole("button", { name: "Copy address" }));
    expect(execCommand).toHaveBeenCalledWith("copy");
    expect(await screen.findByRole("button", { name: label })).toBeInTheDocument();
  });

  test("Open in email app hands the address to the host, then closes", async () => {
    host = installHostDouble(() => null);
    const user = userEvent.setup();
    const { onClose } = setup();
    await user.click(screen.getByRole("button", { name: "Open in email app" }));
    expect(host.calls).toEqual([{ command: "send_feedback", args: { address: FEEDBACK_ADDRESS } }]);
    expect(onClose).toHaveBeenCalledOnce();
  });

  test("a failing send keeps the dialog open and shows nothing", async () => {
    host = installHostDouble(() => Promise.reject(new Error("Launcher xdg-open failed with 3")));
    const user = userEvent.setup();
    const { onClose } = setup();
    await user.click(screen.getByRole("button", { name: "Open in email app" }));
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.queryByText(/Launcher/)).toBeNull();
  });
});
