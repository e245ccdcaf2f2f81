import { describe, expect, test, vi } from "vitest";
import { fireEvent, screen } from "@testing-library/react";
import type { Editor } from "@tiptap/core";
import { TemplateEditor } from "./TemplateEditor";
import { ownersPerTest } from "../../test/support/pageOwners";

const { render } = ownersPerTest();

const dialogEditor = () => (document.querySelector(".template-editor .note-text") as HTMLElement & { editor: Editor }).editor;

describe("TemplateEditor", () => {
  test("the template's editor is named by the typed name, and by the dialog's title while the name is blank", () => {
    render(<TemplateEditor editing={null} outlineHtml="" onSave={vi.fn()} onClose={vi.fn()} />);
    const area = document.querySelector(".note-text")!;
    expect(area).toHaveAttribute("aria-label", "Create a template");
    fireEvent.change(screen.getByLabelText("Name it"), { target: { value: "  Heist in three acts " } });
    expect(screen.getByLabelText("Heist in three acts")).toBe(area);
    fireEvent.change(screen.getByLabelText("Name it"), { target: { value: "   " } });
    expect(area).toHaveAttribute("aria-label", "Create a template");
  });

  test.each([
    ["an empty outline", ""],
    ["an outline of empty lines", "<p></p><p>  </p>"],
  ])("Start from my outline is not offered for %s", (_, outlineHtml) => {
    render(<TemplateEditor editing={null} outlineHtml={outlineHtml} onSave={vi.fn()} onClose={vi.fn()} />);
    expect(screen.queryByRole("button", { name: "Start from my outline" })).toBeNull();
  });

  test("Start from my outline replaces what the template held by the outline, exactly, caret at the end; saving keeps it", () => {
    const outline = '<p>Act one:  the  setup </p><details open=""><summary>Turn</summary><div data-type="detailsContent"><p data-hint="Why?"></p></div></details><p>end</p>';
    const onSave = vi.fn();
    render(<TemplateEditor editing={{ id: "t1", name: "Arc", html: "<p>old beats</p>" }} outlineHtml={outline} onSave={onSave} onClose={vi.fn()} />);
    expect(dialogEditor().getText()).toBe("old beats");
    fireEvent.click(screen.getByRole("button", { name: "Start from my outline" }));
    const editor = dialogEditor();
    expect(editor.getHTML()).toBe(outline);
    expect(editor.state.selection.from).toBe(editor.state.doc.content.size - 1);
    fireEvent.click(screen.getByRole("button", { name: "Save template" }));
    expect(onSave).toHaveBeenCalledWith({ id: "t1", name: "Arc", html: outline });
  });

  test("Escape in the template's note lets Tab leave the note and keeps the dialog; a second Escape asks to close", () => {
    const onClose = vi.fn();
    render(<TemplateEditor editing={null} outlineHtml="" onSave={vi.fn()} onClose={onClose} />);
    fireEvent.change(screen.getByLabelText("Name it"), { target: { value: "Arc" } });
    const area = dialogEditor().view.dom;
    fireEvent.keyDown(area, { key: "Escape" });
    expect(screen.queryByText("Throw this template away?")).toBeNull();
    expect(fireEvent.keyDown(area, { key: "Tab" })).toBe(true);
    fireEvent.keyDown(area, { key: "Escape" });
    fireEvent.keyDown(area, { key: "Escape" });
    expect(screen.getByRole("button", { name: "Keep editing" })).toHaveAccessibleDescription("Throw this template away?");
    expect(onClose).not.toHaveBeenCalled();
  });
});
