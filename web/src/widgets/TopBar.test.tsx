import { screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import { FocusButton } from "./FocusButton";
import { NoticeBar } from "./NoticeBar";
import { PlacesContext, type PlaceId } from "./PlacesContext";
import { TopBar } from "./TopBar";
import { ownersPerTest } from "../../test/support/pageOwners";

const { render } = ownersPerTest();

function renderBar(show: boolean, current: PlaceId) {
  const places = { show, current, toNotebook: vi.fn(), toBoard: vi.fn(), toFocus: vi.fn() };
  render(
    <PlacesContext.Provider value={places}>
      <TopBar status="Your Notebooks" actions={<FocusButton />} />
    </PlacesContext.Provider>,
  );
  return places;
}

test("without the places the bar holds the wordmark and the status alone", () => {
  renderBar(false, "closed");
  expect(screen.getByRole("banner")).toHaveTextContent("VESPERLINEYour Notebooks");
  expect(screen.queryByRole("navigation")).toBeNull();
  expect(screen.queryByRole("button")).toBeNull();
});

test("the current place is marked and does nothing; the others and Focus go", async () => {
  const user = userEvent.setup();
  const places = renderBar(true, "board");
  const board = screen.getByRole("button", { name: "Board" });
  expect(board).toHaveAttribute("aria-current", "page");
  await user.click(board);
  expect(places.toBoard).not.toHaveBeenCalled();
  await user.click(screen.getByRole("button", { name: "Notebook" }));
  await user.click(screen.getByRole("button", { name: "Focus" }));
  expect(places.toNotebook).toHaveBeenCalledOnce();
  expect(places.toFocus).toHaveBeenCalledOnce();
});

test.each([
  ["error", "alert", true],
  ["info", "status", false],
] as const)("a notice of kind %s is an %s, dismissable: %s", async (kind, role, dismissable) => {
  const onDismiss = vi.fn();
  render(<NoticeBar message="Couldn't save: disk full" kind={kind} onDismiss={onDismiss} />);
  expect(screen.getByRole(role)).toHaveTextContent("Couldn't save: disk full");
  const dismiss = screen.queryByRole("button", { name: "Dismiss" });
  expect(dismiss !== null).toBe(dismissable);
  if (dismiss) {
    await userEvent.click(dismiss);
    expect(onDismiss).toHaveBeenCalledOnce();
  }
});
