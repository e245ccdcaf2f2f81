import { describe, expect, test, vi } from "vitest";
import { fireEvent, render, screen } from "@testing-library/react";
import { TemplateEditor } from "./TemplateEditor";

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
});
