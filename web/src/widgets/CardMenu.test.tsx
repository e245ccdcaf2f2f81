import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import { CardMenu } from "./CardMenu";

const question = { text: "Deleting Ann here also removes them from Notes. Continue?", yes: "Yes", no: "No" };

test("with a question: Delete asks first, No keeps the card, Yes deletes and closes", async () => {
  const user = userEvent.setup();
  const onDelete = vi.fn();
  render(<CardMenu label="More options for Ann" deleteLabel="Delete" confirmQuestion={question} onDelete={onDelete} />);
  const button = screen.getByRole("button", { name: "More options for Ann" });
  expect(button).toHaveAttribute("aria-expanded", "false");
  await user.click(button);
  expect(button).toHaveAttribute("aria-expanded", "true");
  await user.click(screen.getByRole("menuitem", { name: "Delete" }));
  expect(screen.getByRole("alertdialog", { name: question.text })).toBeInTheDocument();
  expect(screen.getByRole("button", { name: "No" })).toHaveFocus();
  await user.click(screen.getByRole("button", { name: "No" }));
  expect(screen.queryByRole("menu")).toBeNull();
  expect(onDelete).not.toHaveBeenCalled();

  await user.click(button);
  await user.click(screen.getByRole("menuitem", { name: "Delete" }));
  await user.click(screen.getByRole("button", { name: "Yes" }));
  expect(onDelete).toHaveBeenCalledOnce();
  expect(screen.queryByRole("menu")).toBeNull();
}, 20_000);

test("without a question the item turns into its confirm label, and the second click deletes", async () => {
  const user = userEvent.setup();
  const onDelete = vi.fn();
  render(<CardMenu label="More" deleteLabel="Delete" confirmDeleteLabel="Really delete?" onDelete={onDelete} />);
  await user.click(screen.getByRole("button", { name: "More" }));
  await user.click(screen.getByRole("menuitem", { name: "Delete" }));
  expect(onDelete).not.toHaveBeenCalled();
  await user.click(screen.getByRole("menuitem", { name: "Really delete?" }));
  expect(onDelete).toHaveBeenCalledOnce();
});

test.each([
  ["Escape", (user: ReturnType<typeof userEvent.setup>) => user.keyboard("{Escape}")],
  ["a press outside", (user: ReturnType<typeof userEvent.setup>) => user.click(document.body)],
])("%s closes the menu and the next opening starts with Delete again", async (_name, closeIt) => {
  const user = userEvent.setup();
  render(<CardMenu label="More" deleteLabel="Delete" confirmQuestion={question} onDelete={vi.fn()} />);
  await user.click(screen.getByRole("button", { name: "More" }));
  await user.click(screen.getByRole("menuitem", { name: "Delete" }));
  await closeIt(user);
  expect(screen.queryByRole("menu")).toBeNull();
  await user.click(screen.getByRole("button", { name: "More" }));
  expect(screen.getByRole("menuitem", { name: "Delete" })).toBeInTheDocument();
});
