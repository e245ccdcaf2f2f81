import { fireEvent, render } from "@testing-library/react";
import { useRef, useState } from "react";
import { expect, test } from "vitest";
import { useFocusReturn, useFocusTrap, useModalFocus } from "./modalFocus";

/** A modal dialog with `html` inside (the dialog itself takes the focus, as the app's do), over a page with one button. */
function Dialog({ html, id = "dialog" }: { html: string; id?: string }) {
  const root = useRef<HTMLDivElement>(null);
  useModalFocus(root);
  return <div ref={root} id={id} role="dialog" tabIndex={-1} dangerouslySetInnerHTML={{ __html: html }} />;
}

function PageWithDialog({ html }: { html: string }) {
  return (
    <>
      <button id="page">Behind</button>
      <Dialog html={html} />
    </>
  );
}

const byId = (id: string) => {
  const element = document.getElementById(id);
  if (!element) throw new Error(`no #${id}`);
  return element;
};

/** Presses Tab (with the modifiers given) where the focus is; whether the page took the step over. */
function pressTab(modifiers: { shiftKey?: boolean; ctrlKey?: boolean; key?: string } = {}): boolean {
  const { key = "Tab", ...rest } = modifiers;
  return !fireEvent.keyDown(document.activeElement ?? document.body, { key, code: "Tab", ...rest });
}

const TWO = '<button id="a">A</button><button id="b">B</button>';

// Each row: what the dialog holds, where the focus is, the key, where the focus goes and whether
// the dialog took the step over (false: the browser's own step, which jsdom does not take).
test.each([
  ["Tab from the last stop goes round to the first", TWO, "b", {}, "a", true],
  ["Shift+Tab from the first stop goes round to the last", TWO, "a", { shiftKey: true }, "b", true],
  ["Tab between stops is the browser's own", TWO, "a", {}, "a", false],
  ["Shift+Tab between stops is the browser's own", TWO, "b", { shiftKey: true }, "b", false],
  ["Shift+Tab from the dialog itself goes to its last stop", TWO, "dialog", { shiftKey: true }, "b", true],
  ["Tab from the page behind goes to the first stop", TWO, "page", {}, "a", true],
  ["Shift+Tab from the page behind goes to the last stop", TWO, "page", { shiftKey: true }, "b", true],
  ["Shift+Tab reported as Unidentified (its code still Tab) goes round", TWO, "a", { shiftKey: true, key: "Unidentified" }, "b", true],
  ["Ctrl+Tab is not the dialog's", TWO, "b", { ctrlKey: true }, "b", false],
  [
    "a group of radio buttons last: Tab from its checked one goes round",
    '<button id="a">A</button><input type="radio" name="g" id="r1" checked><input type="radio" name="g" id="r2">',
    "r1",
    {},
    "a",
    true,
  ],
  [
    "a group of radio buttons with none checked: its first is the stop",
    '<button id="a">A</button><input type="radio" name="g" id="r1"><input type="radio" name="g" id="r2">',
    "r1",
    {},
    "a",
    true,
  ],
  [
    "Shift+Tab onto a group of radio buttons lands on its checked one",
    '<button id="a">A</button><input type="radio" name="g" id="r1" checked><input type="radio" name="g" id="r2">',
    "a",
    { shiftKey: true },
    "r1",
    true,
  ],
  ["a wrap skips a control in a hidden part", '<div hidden><button id="h">H</button></div>' + TWO, "b", {}, "a", true],
  ["a wrap skips a control in an inert part", TWO + '<div inert><button id="h">H</button></div>', "a", { shiftKey: true }, "b", true],
  ["a wrap skips a disabled control", TWO + '<button id="d" disabled>D</button>', "b", {}, "a", true],
  ["a wrap skips a control taken out of the order", TWO + '<button id="n" tabindex="-1">N</button>', "b", {}, "a", true],
  ["a dialog with no stops keeps Tab", "<p>Only words.</p>", "dialog", {}, "dialog", true],
  ["a dialog with no stops keeps Shift+Tab", "<p>Only words.</p>", "dialog", { shiftKey: true }, "dialog", true],
] as const)("%s", (_, html, from, modifiers, to, taken) => {
  render(<PageWithDialog html={html} />);
  byId(from).focus();
  expect(pressTab(modifiers)).toBe(taken);
  expect(document.activeElement).toBe(byId(to));
});

test("a Tab already handled inside the dialog (a list item nested in a note) is left where it was handled", () => {
  render(<PageWithDialog html={'<button id="a">A</button><div id="note" contenteditable="true">Item</div>'} />);
  const note = byId("note");
  note.addEventListener("keydown", (event) => event.preventDefault());
  note.focus();
  pressTab();
  expect(document.activeElement).toBe(note);
});

test("a question over a dialog keeps the Tab key; once it goes, the dialog has it again", () => {
  function Asked() {
    const [asking, setAsking] = useState(true);
    return (
      <>
        <Dialog id="dialog" html={TWO} />
        {asking && <Dialog id="question" html={'<button id="yes">Yes</button><button id="no">No</button>'} />}
        <button id="answer" onClick={() => setAsking(false)}>
          Answer
        </button>
      </>
    );
  }
  render(<Asked />);
  byId("no").focus();
  pressTab();
  expect(document.activeElement).toBe(byId("yes"));
  pressTab({ shiftKey: true });
  expect(document.activeElement).toBe(byId("no"));

  fireEvent.click(byId("answer"));
  byId("b").focus();
  pressTab();
  expect(document.activeElement).toBe(byId("a"));
});

test("a trap that is not active leaves Tab alone", () => {
  function Idle() {
    const root = useRef<HTMLDivElement>(null);
    useFocusTrap(root, false);
    return <div ref={root} dangerouslySetInnerHTML={{ __html: TWO }} />;
  }
  render(<Idle />);
  byId("b").focus();
  expect(pressTab()).toBe(false);
});

// Where the focus is when the dialog closes, and where it goes then.
test.each([
  ["inside the dialog: back to the element that opened it", "inside", "opener"],
  ["lost (the element that had it is gone): back to the opener", "lost", "opener"],
  ["on another element the writer clicked: it stays there", "elsewhere", "elsewhere"],
] as const)("the focus when the dialog closes %s", (_, where, expected) => {
  function Opened() {
    const root = useRef<HTMLDivElement>(null);
    useFocusReturn(root);
    return (
      <div ref={root}>
        <button id="inside">Inside</button>
        <button id="going">Going</button>
      </div>
    );
  }
  function Page({ open }: { open: boolean }) {
    return (
      <>
        <button id="opener">Open</button>
        <button id="elsewhere">Elsewhere</button>
        {open && <Opened />}
      </>
    );
  }
  const { rerender } = render(<Page open={false} />);
  byId("opener").focus();
  rerender(<Page open />);
  if (where === "lost") {
    const going = byId("going");
    going.focus();
    going.remove();
  } else byId(where).focus();
  rerender(<Page open={false} />);
  expect(document.activeElement).toBe(byId(expected));
});
