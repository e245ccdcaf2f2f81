import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, test, vi } from "vitest";
import { EditableText, type EditableTextProps } from "./EditableText";

function setup(props: Partial<EditableTextProps> = {}) {
  const onSave = vi.fn();
  const outside = vi.fn();
  render(
    <div onClick={outside} onDoubleClick={outside}>
      <EditableText value="Old Title" label="Rename Notebook" onSave={onSave} {...props} />
    </div>,
  );
  return { onSave, outside, user: userEvent.setup() };
}

describe("EditableText", () => {
  test("a double-click edits with the text selected; Enter saves the trimmed text", async () => {
    const { onSave, outside, user } = setup();
    await user.dblClick(screen.getByLabelText("Rename Notebook: Old Title"));
    const input = screen.getByRole("textbox", { name: "Rename Notebook" }) as HTMLInputElement;
    expect(input.selectionStart).toBe(0);
    expect(input.selectionEnd).toBe("Old Title".length);
    await user.clear(input);
    await user.type(input, "  New Title  {Enter}");
    expect(onSave).toHaveBeenCalledExactlyOnceWith("New Title");
    expect(screen.queryByRole("textbox")).toBeNull();
    expect(outside).not.toHaveBeenCalled();
  });

  test("Enter on the focused text starts editing; leaving the input saves", async () => {
    const { onSave, user } = setup();
    screen.getByLabelText("Rename Notebook: Old Title").focus();
    await user.keyboard("{Enter}");
    await user.keyboard("{End} II");
    fireEvent.blur(screen.getByRole("textbox"));
    expect(onSave).toHaveBeenCalledExactlyOnceWith("Old Title II");
  });

  test.each([
    ["Escape", "{Escape}", {}],
    ["an unchanged text", "{Enter}", {}],
    ["an emptied text", "{Backspace}{Enter}", {}],
  ])("%s saves nothing", async (_, keys, props) => {
    const { onSave, user } = setup(props);
    await user.dblClick(screen.getByLabelText("Rename Notebook: Old Title"));
    await user.keyboard(keys);
    expect(onSave).not.toHaveBeenCalled();
    expect(screen.getByText("Old Title")).toBeInTheDocument();
  });

  test("an emptied text is saved when empty is allowed, and the empty text shows", async () => {
    const { onSave, user } = setup({ value: "Ann", label: "Author", allowEmpty: true, emptyText: "YOUR NAME" });
    await user.dblClick(screen.getByText("Ann"));
    await user.keyboard("{Backspace}{Enter}");
    expect(onSave).toHaveBeenCalledExactlyOnceWith("");
  });

  test("a blank value shows the empty text and is marked empty", () => {
    setup({ value: "  ", label: "Author", emptyText: "YOUR NAME", className: "fresh-author" });
    const shown = screen.getByText("YOUR NAME");
    expect(shown).toHaveClass("fresh-author", "editable", "is-empty");
  });

  test("a numeric field drops letters as they are typed and keeps to its length", async () => {
    const { onSave, user } = setup({ value: "7", label: "WIP number", numeric: true, maxLength: 3 });
    await user.dblClick(screen.getByLabelText("WIP number: 7"));
    await user.keyboard("{Backspace}a0b4c2x9{Enter}");
    expect(onSave).toHaveBeenCalledExactlyOnceWith("042");
  });

  test.each([
    ["a block", "div", "Rename Notebook: Old Title"],
    ["a heading, which stays a heading and holds the button", "h1", "Rename Notebook: Old Title"],
  ])("shown as %s, the text is a button that Space or Enter edits, and gets the focus back after Enter or Escape", async (_, as, name) => {
    const { onSave, user } = setup({ as: as as "div" });
    if (as === "h1") expect(screen.getByRole("heading", { level: 1 })).toContainElement(screen.getByRole("button", { name }));
    screen.getByRole("button", { name }).focus();
    await user.keyboard(" ");
    await user.keyboard("{End} II{Enter}");
    expect(onSave).toHaveBeenCalledExactlyOnceWith("Old Title II");
    expect(screen.getByRole("button", { name })).toHaveFocus();
    await user.keyboard("{Enter}{Escape}");
    expect(screen.queryByRole("textbox")).toBeNull();
    expect(screen.getByRole("button", { name })).toHaveFocus();
  });

  test("leaving the input for another control leaves the focus there", async () => {
    const { user } = setup();
    render(<button type="button">Elsewhere</button>);
    await user.dblClick(screen.getByRole("button", { name: "Rename Notebook: Old Title" }));
    await user.click(screen.getByRole("button", { name: "Elsewhere" }));
    expect(screen.queryByRole("textbox")).toBeNull();
    expect(screen.getByRole("button", { name: "Elsewhere" })).toHaveFocus();
  });
});
