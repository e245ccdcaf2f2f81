import { fireEvent, render, screen } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { ShowWorkDialog } from "./ShowWorkDialog";

function show() {
  const onMake = vi.fn();
  const onClose = vi.fn();
  render(<ShowWorkDialog onMake={onMake} onClose={onClose} />);
  return { onMake, onClose };
}

test("offers the summary first, focused, and makes the chosen form", () => {
  const { onMake } = show();
  const dialog = screen.getByRole("dialog", { name: "Show your work" });
  expect(dialog).toBeInTheDocument();
  const summary = screen.getByRole("radio", { name: /^Summary/ });
  const full = screen.getByRole("radio", { name: /^Full record/ });
  expect(summary).toBeChecked();
  expect(summary).toHaveFocus();
  expect(summary.closest("label")).toHaveClass("is-on");

  fireEvent.click(screen.getByRole("button", { name: "Make PDF" }));
  expect(onMake).toHaveBeenLastCalledWith(false);
  fireEvent.click(full);
  expect(full.closest("label")).toHaveClass("is-on");
  expect(summary.closest("label")).not.toHaveClass("is-on");
  fireEvent.click(screen.getByRole("button", { name: "Make PDF" }));
  expect(onMake).toHaveBeenLastCalledWith(true);
});

test("Cancel, Escape and a click beside the panel close it; a click inside does not", () => {
  const { onClose, onMake } = show();
  fireEvent.click(screen.getByText(/A PDF record of when and how/));
  expect(onClose).not.toHaveBeenCalled();
  fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
  fireEvent.keyDown(document.body, { key: "Escape" });
  fireEvent.click(screen.getByRole("dialog").parentElement as HTMLElement);
  expect(onClose).toHaveBeenCalledTimes(3);
  expect(onMake).not.toHaveBeenCalled();
});
