import { afterEach, describe, expect, test, vi } from "vitest";
import { act, fireEvent, screen } from "@testing-library/react";
import type { Editor } from "@tiptap/core";
import { TextSelection } from "@tiptap/pm/state";
import { useState } from "react";
import { NotesEditor } from "./NotesEditor";
import { NotesToolbar } from "./NotesToolbar";
import { caretAt, typeText } from "../../test/support/testEditor";
import { noteHtml, setNoteContent } from "./editor/noteHtml";
import { ownersPerTest } from "../../test/support/pageOwners";

const { owners, render } = ownersPerTest();
const writeHeldEdits = () => owners().session.held.writeAll();

function mount(html: string, placeholder = "Say something") {
  const onChange = vi.fn<(html: string) => void>();
  let editor: Editor | null = null;
  const view = render(<NotesEditor html={html} label="Synopsis" placeholder={placeholder} onChange={onChange} onReady={(e) => (editor = e)} />);
  if (!editor) throw new Error("the editor was not announced");
  return { onChange, editor: editor as Editor, view };
}

const lastReport = (onChange: ReturnType<typeof vi.fn>) => onChange.mock.calls.at(-1)?.[0];

describe("NotesEditor", () => {
  test("renders the editing area with its label, spell checking and a description of its keys", () => {
    mount("");
    const area = screen.getByLabelText("Synopsis");
    expect(area).toHaveClass("note-text");
    expect(area).toHaveAttribute("spellcheck", "true");
    expect(area.closest(".note-editor")?.parentElement).toHaveClass("note-editor-wrap");
    expect(area).toHaveAccessibleDescription(
      "Tab and Shift-Tab indent and outdent a list item. To leave the note, press Escape, then Tab. Ctrl-Enter in a toggle's title opens or closes it.",
    );
  });

  test("the editing area's name follows the label without a new editor", () => {
    const { editor, view } = mount("<p>kept</p>");
    view.rerender(<NotesEditor html="<p>kept</p>" label="Heist outline" />);
    const area = screen.getByLabelText("Heist outline");
    expect(area).toBe(editor.view.dom);
    expect(area).toHaveTextContent("kept");
    expect(screen.queryByLabelText("Synopsis")).toBeNull();
  });

  test("drawn again with the body it reported, as every key typed makes its owner do, the editor keeps its options and its document", () => {
    const { editor, onChange, view } = mount("<p>one</p>");
    const setOptions = vi.spyOn(editor, "setOptions");
    const before = editor.state.doc;
    view.rerender(<NotesEditor html="<p>one two</p>" label="Synopsis" placeholder="Say something" onChange={onChange} />);
    expect(setOptions).not.toHaveBeenCalled();
    expect(editor.state.doc).toBe(before);
    expect(noteHtml(editor)).toBe("<p>one</p>");
  });

  test("typing a letter reports its paragraph; deleting it reports the empty text", () => {
    const { editor, onChange } = mount("");
    act(() => {
      editor.commands.focus("start");
      typeText(editor, "a");
    });
    expect(lastReport(onChange)).toBe("<p>a</p>");
    act(() => {
      editor.commands.deleteRange({ from: 1, to: 2 });
    });
    expect(lastReport(onChange)).toBe("");
  });

  // Spaces as typed: the editor writes every space, tab and no-break space of its text as itself,
  // so a note read back must hold exactly what was stored.
  const spacedBodies = [
    ["two spaces after a full stop", "<p>It rained.  Then it stopped.</p>"],
    ["leading and trailing spaces", "<p> lead</p><p>trail </p><p>   </p>"],
    ["tabs", "<p>\tx\t\ty</p>"],
    ["spaces beside marks", "<p>a <strong> bold </strong> <em>it</em> <mark> </mark>b </p>"],
    ["no-break spaces beside spaces", "<p>a&nbsp;  &nbsp;b&nbsp; </p>"],
    ["spaces after a line break", "<p>one<br>  two</p>"],
    [
      "spaces in a list, a checklist and a toggle",
      '<ul><li><p>  item</p></li></ul><ul data-type="taskList"><li data-checked="false" data-type="taskItem"><label><input type="checkbox"><span></span></label><div><p>do  it </p></div></li></ul>' +
        '<details open=""><summary> Act  one </summary><div data-type="detailsContent"><p data-hint="Who?">  body</p></div></details><p></p>',
    ],
  ];

  test.each(spacedBodies)("a note with %s loads exactly as stored", (_name, html) => {
    const { editor } = mount(html);
    expect(noteHtml(editor)).toBe(html);
  });

  test.each(spacedBodies)("a body with %s put in place of the content (templates, entries) arrives exactly", (_name, html) => {
    const { editor, onChange } = mount("<p>old</p>");
    act(() => setNoteContent(editor, html));
    expect(lastReport(onChange)).toBe(html);
  });

  test("selection changes alone report nothing; a click into a body ending with a heading adds the trailing paragraph", () => {
    const { editor, onChange } = mount("<h3>Act one</h3>");
    act(() => {
      editor.view.dispatch(editor.state.tr.setSelection(TextSelection.create(editor.state.doc, 3)));
    });
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(lastReport(onChange)).toBe("<h3>Act one</h3><p></p>");
    act(() => {
      editor.view.dispatch(editor.state.tr.setSelection(TextSelection.create(editor.state.doc, 2)));
    });
    expect(onChange).toHaveBeenCalledTimes(1);
  });

  test("placeholders: the note's own while it is empty, the hint, the toggle title, the slash hint once it has text", () => {
    const { editor } = mount('<p></p><p data-hint="Who wants what?"></p><details open><summary></summary><div data-type="detailsContent"><p></p></div></details>');
    const placeholders = () =>
      [...document.querySelectorAll(".note-text .is-empty")].map((element) => element.getAttribute("data-placeholder"));
    expect(placeholders()).toEqual(["Say something", "Who wants what?", "Toggle", null]);
    act(() => {
      editor.view.dom.focus();
      editor.commands.setTextSelection(1);
      editor.commands.insertContent("x");
      editor.commands.setTextSelection(editor.state.doc.content.size - 1);
    });
    // The empty line at the end holds the caret in a focused note that has text.
    expect(editor.isFocused).toBe(true);
    expect(placeholders().at(-1)).toBe("Type / for headings, lists and toggles");
    act(() => {
      editor.view.dom.blur();
    });
    expect(placeholders().at(-1)).toBeNull();
  });

  test("a press on an empty toggle title puts the caret there", () => {
    const { editor } = mount('<p>before</p><details open><summary></summary><div data-type="detailsContent"><p>body</p></div></details>');
    act(() => {
      editor.commands.setTextSelection(2);
    });
    const title = document.querySelector(".note-text summary")!;
    const press = new MouseEvent("mousedown", { bubbles: true, cancelable: true, button: 0 });
    act(() => {
      title.dispatchEvent(press);
    });
    expect(press.defaultPrevented).toBe(true);
    expect(editor.state.selection.$from.parent.type.name).toBe("detailsSummary");
  });

  test("the chevron, a button named for its toggle, opens and closes it in the stored HTML, keeping its text, and each change is announced", () => {
    const { onChange } = mount('<details><summary>Act</summary><div data-type="detailsContent"><p>body</p></div></details><p></p>');
    const chevron = screen.getByRole("button", { name: "Open or close Act", expanded: false });
    fireEvent.click(chevron);
    expect(chevron).toHaveAttribute("aria-expanded", "true");
    const announced = () => [...document.querySelectorAll(".note-toggle-live[aria-live=polite] > *")].map((line) => line.textContent);
    expect(announced()).toEqual(["Act, expanded"]);
    const first = document.querySelector(".note-toggle-live > *");
    expect(lastReport(onChange)).toBe('<details open=""><summary>Act</summary><div data-type="detailsContent"><p>body</p></div></details><p></p>');
    expect(document.querySelector(".note-details")).toHaveClass("is-open");
    fireEvent.click(chevron);
    expect(lastReport(onChange)).toBe('<details><summary>Act</summary><div data-type="detailsContent"><p>body</p></div></details><p></p>');
    expect(document.querySelector(".note-details")).not.toHaveClass("is-open");
    expect(announced()).toEqual(["Act, collapsed"]);
    expect(document.querySelector(".note-toggle-live > *")).not.toBe(first);
  });

  // The web view reports a note's lines to a screen reader from its editable text: a control inside
  // that text (the chevron, a button that is no text) put those lines out of step with the text.
  describe("toggles in the editable text", () => {
    const toggle = (title: string, open: boolean, body = "<p>body</p>") =>
      `<details${open ? " open" : ""}><summary>${title}</summary><div data-type="detailsContent">${body}</div></details>`;
    const outline = toggle("Act", true, "<p>intro</p>" + toggle("Call", false, toggle("Hidden", true)) + toggle("Mentor", true)) + "<p>end</p>";

    test("hold nothing but the note's text: each chevron lies outside it, one for each toggle that shows", () => {
      const { editor } = mount(outline);
      const text = editor.view.dom;
      expect(text.querySelectorAll("button, [contenteditable=false]")).toHaveLength(0);
      const chevrons = [...document.querySelectorAll(".note-editor-wrap .note-details-chevron")];
      expect(chevrons.map((chevron) => [chevron.getAttribute("aria-label"), chevron.getAttribute("aria-expanded")])).toEqual([
        ["Open or close Act", "true"],
        ["Open or close Call", "false"],
        ["Open or close Mentor", "true"],
      ]);
      expect(chevrons.every((chevron) => !text.contains(chevron) && chevron.getAttribute("tabindex") === "-1")).toBe(true);
    });

    test("each title is a button that is expanded or collapsed with its toggle, which the stored HTML does not hold", () => {
      const { editor, onChange } = mount(outline);
      const titles = () => [...editor.view.dom.querySelectorAll("summary")].map((title) => [title.textContent, title.getAttribute("role"), title.getAttribute("aria-expanded")]);
      expect(titles()).toEqual([
        ["Act", "button", "true"],
        ["Call", "button", "false"],
        ["Hidden", "button", "true"],
        ["Mentor", "button", "true"],
      ]);
      fireEvent.click(screen.getByRole("button", { name: "Open or close Call" }));
      expect(titles()[1]).toEqual(["Call", "button", "true"]);
      expect(lastReport(onChange)).toBe(outline.replace("<details><summary>Call", '<details open=""><summary>Call').replace(/<details open>/g, '<details open="">'));
      // The body that now shows brings its own toggle's chevron.
      expect(screen.getByRole("button", { name: "Open or close Hidden", expanded: true })).toBeInTheDocument();
    });

    test("a toggle keeps its chevron while the text before it changes; retitled, its chevron is a new button named by the new title", () => {
      const { editor } = mount("<p>Lead</p>" + toggle("Act", true));
      const before = screen.getByRole("button", { name: "Open or close Act" });
      act(() => {
        caretAt(editor, "Lead", 4);
        typeText(editor, "ing");
      });
      expect(screen.getByRole("button", { name: "Open or close Act" })).toBe(before);
      act(() => {
        caretAt(editor, "Act", 3);
        typeText(editor, "s");
      });
      const after = screen.getByRole("button", { name: "Open or close Acts" });
      expect(after).not.toBe(before);
      expect(before.isConnected).toBe(false);
    });
  });
});

describe("NotesEditor with settleMs", () => {
  const settled = () => {
    const onChange = vi.fn<(html: string) => void>();
    let editor: Editor | null = null;
    const view = render(<NotesEditor html="<p>one</p>" label="Note" onChange={onChange} settleMs={300} onReady={(e) => (editor = e)} />);
    const typed = editor as unknown as Editor;
    act(() => {
      caretAt(typed, "one", 3);
      typeText(typed, " two");
    });
    return { onChange, editor: typed, view };
  };
  afterEach(() => vi.useRealTimers());

  test("keys typed are reported together once typing pauses that long, and no sooner", () => {
    vi.useFakeTimers();
    const { onChange, editor } = settled();
    act(() => {
      vi.advanceTimersByTime(299);
    });
    act(() => typeText(editor, "!"));
    act(() => {
      vi.advanceTimersByTime(299);
    });
    expect(onChange).not.toHaveBeenCalled();
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(onChange.mock.calls).toEqual([["<p>one two!</p>"]]);
    act(() => {
      vi.advanceTimersByTime(1000);
    });
    expect(onChange).toHaveBeenCalledTimes(1);
  });

  // Every way the held change must come out before the pause ends, and once only.
  test.each([
    ["the book's held edits are written (before every save)", () => writeHeldEdits()],
    ["the editing area loses the focus", (editor: Editor) => fireEvent.blur(editor.view.dom)],
    ["the component goes", (_editor: Editor, unmount: () => void) => unmount()],
  ])("the held change is reported at once when %s", (_name, leave) => {
    vi.useFakeTimers();
    const { onChange, editor, view } = settled();
    act(() => leave(editor, view.unmount));
    expect(onChange.mock.calls).toEqual([["<p>one two</p>"]]);
    act(() => {
      vi.advanceTimersByTime(1000);
    });
    writeHeldEdits();
    expect(onChange).toHaveBeenCalledTimes(1);
  });
});

function WithToolbar({ html = "<p>one two</p>", onChange }: { html?: string; onChange?: (html: string) => void }) {
  const [editor, setEditor] = useState<Editor | null>(null);
  const [shown, setShown] = useState(true);
  return (
    <>
      <NotesToolbar editor={editor} />
      {shown && <NotesEditor html={html} label="Note" onChange={onChange} onReady={setEditor} onFocus={setEditor} />}
      <button type="button" onClick={() => setShown(false)}>
        unmount
      </button>
    </>
  );
}

describe("NotesToolbar", () => {
  test("Bold on mousedown bolds the selected word and keeps it selected; the button follows the caret", () => {
    render(<WithToolbar />);
    const bold = screen.getByRole("button", { name: "Bold" });
    expect(bold).toHaveAttribute("aria-pressed", "false");
    const area = screen.getByLabelText("Note");
    const editor = (area as HTMLElement & { editor?: Editor }).editor!;
    act(() => {
      editor.commands.setTextSelection({ from: 5, to: 8 });
    });
    fireEvent.mouseDown(bold);
    fireEvent.click(bold, { detail: 1 });
    expect(editor.getHTML()).toBe("<p>one <strong>two</strong></p>");
    expect(editor.state.selection.from).toBe(5);
    expect(editor.state.selection.to).toBe(8);
    expect(bold).toHaveAttribute("aria-pressed", "true");
    expect(bold).toHaveClass("is-on");
  });

  test("a keyboard activation runs the button; the toggle button wraps the line in an open toggle", () => {
    render(<WithToolbar />);
    const editor = (screen.getByLabelText("Note") as HTMLElement & { editor?: Editor }).editor!;
    fireEvent.click(screen.getByRole("button", { name: "Toggle" }), { detail: 0 });
    expect(editor.getHTML()).toBe('<details open=""><summary></summary><div data-type="detailsContent"><p>one two</p></div></details><p></p>');
    expect(screen.getByRole("toolbar", { name: "Formatting" })).toBeInTheDocument();
  });

  const listToggle = '<details open=""><summary>Title</summary><div data-type="detailsContent"><p>body</p></div></details>';
  test.each([
    [
      "in a list item takes the item out of its list and wraps it",
      "<ul><li><p>one</p></li><li><p>two</p></li></ul><p></p>",
      "one",
      '<details open=""><summary></summary><div data-type="detailsContent"><p>one</p></div></details><ul><li><p>two</p></li></ul><p></p>',
    ],
    ["in the title of a toggle inside a list item changes nothing, the list included", `<ul><li><p>one</p>${listToggle}</li></ul><p></p>`, "Title", null],
  ])("Toggle %s", (_name, html, caretText, expected) => {
    const onChange = vi.fn<(html: string) => void>();
    render(<WithToolbar html={html} onChange={onChange} />);
    const editor = (screen.getByLabelText("Note") as HTMLElement & { editor?: Editor }).editor!;
    act(() => caretAt(editor, caretText, 1));
    fireEvent.mouseDown(screen.getByRole("button", { name: "Toggle" }));
    expect(noteHtml(editor)).toBe(expected ?? html);
    if (expected === null) expect(onChange).not.toHaveBeenCalled();
  });

  test("with its editor gone every button is off and does nothing", () => {
    render(<WithToolbar />);
    fireEvent.click(screen.getByRole("button", { name: "unmount" }));
    const buttons = screen.getAllByRole("button").filter((button) => button.classList.contains("notes-tool"));
    expect(buttons.map((button) => button.getAttribute("aria-label"))).toEqual([
      "Heading",
      "Bold",
      "Italic",
      "Highlight",
      "Bulleted list",
      "Checklist",
      "Toggle",
    ]);
    for (const button of buttons) {
      expect(button).toHaveAttribute("aria-pressed", "false");
      fireEvent.mouseDown(button);
    }
  });
});
