import { render, screen } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { NoticeRegions } from "./NoticeBar";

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
