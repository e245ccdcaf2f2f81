import { fireEvent, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, test, vi } from "vitest";
import { TemplatePicker } from "./TemplatePicker";
import { BUILT_IN_TEMPLATES } from "./templates";
import { ownersPerTest } from "../../test/support/pageOwners";

const { owners, render } = ownersPerTest();
const outlineTemplates = () => owners().program.outlineTemplates;

beforeEach(() => {
  localStorage.clear();
});

function setup(outlineHasText = false) {
  const onPick = vi.fn();
  const onEdit = vi.fn();
  render(<TemplatePicker outlineHasText={outlineHasText} onPick={onPick} onEdit={onEdit} />);
  const button = screen.getByRole("button", { name: /Use a template/ });
  return { onPick, onEdit, button, user: userEvent.setup() };
}

describe("TemplatePicker", () => {
  test("lists the built-ins, notes that a pick adds below an outline with text, and picks", async () => {
    const { onPick, button, user } = setup(true);
    expect(button).toHaveAttribute("aria-expanded", "false");
    await user.click(button);
    expect(button).toHaveAttribute("aria-expanded", "true");
    expect(screen.getByText("Adds below your outline. Nothing is replaced.")).toBeInTheDocument();
    expect(screen.queryByText("Your templates")).toBeNull();
    await user.click(screen.getByRole("button", { name: /^Seven points/ }));
    expect(onPick).toHaveBeenCalledWith(BUILT_IN_TEMPLATES[2]!.html);
    expect(button).toHaveAttribute("aria-expanded", "false");
  });

  test("Escape or a press outside closes it", async () => {
    const { button, user } = setup();
    await user.click(button);
    expect(screen.queryByText("Adds below your outline. Nothing is replaced.")).toBeNull();
    await user.keyboard("{Escape}");
    expect(button).toHaveAttribute("aria-expanded", "false");
    await user.click(button);
    fireEvent.mouseDown(document.body);
    expect(button).toHaveAttribute("aria-expanded", "false");
  });

  test("own templates can be picked, edited, and deleted after a question", async () => {
    const plot = outlineTemplates().save({ name: "Plot", html: "<p>p</p>" }).template;
    outlineTemplates().save({ name: "Arc", html: "<p>a</p>" });
    const { onPick, onEdit, button, user } = setup();
    await user.click(button);
    expect(screen.getByText("Your templates")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Edit Plot" }));
    expect(onEdit).toHaveBeenCalledWith(plot);

    await user.click(button);
    await user.click(screen.getByRole("button", { name: "Delete Plot" }));
    const question = screen.getByRole("alertdialog", { name: "Delete “Plot”?" });
    expect(screen.getByRole("button", { name: "No" })).toHaveFocus();
    await user.click(screen.getByRole("button", { name: "No" }));
    expect(question).not.toBeInTheDocument();
    expect(outlineTemplates().list()).toHaveLength(2);

    await user.click(screen.getByRole("button", { name: "Delete Plot" }));
    await user.click(screen.getByRole("button", { name: "Yes" }));
    expect(outlineTemplates().list().map((t) => t.name)).toEqual(["Arc"]);
    expect(screen.queryByRole("button", { name: "Plot" })).toBeNull();

    await user.click(screen.getByRole("button", { name: "Arc" }));
    expect(onPick).toHaveBeenCalledWith("<p>a</p>");
  });
});
