import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import { InsidePages } from "./InsidePages";

test("built tabs other than the current one go to their page; the others do nothing", async () => {
  const user = userEvent.setup();
  const onTab = vi.fn();
  render(<InsidePages page={2} onTab={onTab} builtPages={[1, 2, 3]} left="left" right="right" />);
  const tabs = screen.getByRole("navigation", { name: "Notebook sections" });
  const cast = screen.getByRole("button", { name: "CAST" });
  expect(cast).toHaveAttribute("aria-current", "page");
  expect(tabs.querySelectorAll(".is-built")).toHaveLength(3);
  const mood = screen.getByRole("button", { name: "MOOD" });
  expect(mood).toHaveAttribute("aria-disabled", "true");
  expect(mood).toHaveAttribute("data-tip", "Not built yet");
  await user.click(cast);
  await user.click(mood);
  await user.click(screen.getByRole("button", { name: "WORLD" }));
  expect(onTab.mock.calls).toEqual([[3]]);
});

test("back and next call their handlers; a sheet replaces the two pages", async () => {
  const user = userEvent.setup();
  const back = vi.fn();
  const next = vi.fn();
  const { container } = render(
    <InsidePages
      page={5}
      onTab={vi.fn()}
      builtPages={[1, 2, 3, 4, 5]}
      sheet={<p>the notes</p>}
      back={{ label: "Mood", onClick: back }}
      next={{ label: "See your Board", onClick: next }}
    />,
  );
  expect(container.querySelector(".inside-notebook")).toHaveClass("is-sheet");
  expect(container.querySelector(".inside-page-left")).toBeNull();
  await user.click(screen.getByRole("button", { name: "Mood" }));
  await user.click(screen.getByRole("button", { name: "See your Board" }));
  expect(back).toHaveBeenCalledOnce();
  expect(next).toHaveBeenCalledOnce();
});
