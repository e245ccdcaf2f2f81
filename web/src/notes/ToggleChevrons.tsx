// The chevrons of a note's toggles: a button beside each toggle that shows, which opens or closes
// it. They lie over the editor's left edge, outside the editable text: a control inside that text
// puts the lines the web view reports to a screen reader out of step with the text it reads them
// from, so each line of a note with toggles was read shifted. Out of the Tab order, which belongs
// to the text: from the keyboard a title's Mod-Enter opens and closes its toggle, and a screen
// reader finds each button by its name.
import type { Editor } from "@tiptap/core";
import { useEffect, useState } from "react";
import { fillTemplate, interfaceText } from "../text";
import { localFrame } from "../widgets/fitScale";
import { setToggleOpen, toggleTitle } from "./editor/toggleNode";

export interface Chevron {
  /** The same number as long as the toggle keeps its element (typing elsewhere moves `pos`, not this). */
  id: number;
  pos: number;
  top: number;
  left: number;
  open: boolean;
  title: string;
}

const ids = new WeakMap<HTMLElement, number>();
let lastId = 0;
const idOf = (element: HTMLElement) => {
  let id = ids.get(element);
  if (id === undefined) ids.set(element, (id = ++lastId));
  return id;
};

/** A chevron for each toggle that shows (none inside a closed toggle's body), placed by its box in `wrap`. */
export function measureChevrons(editor: Editor, wrap: HTMLElement): Chevron[] {
  const chevrons: Chevron[] = [];
  const frame = localFrame(wrap);
  editor.state.doc.descendants((node, pos) => {
    // A text block holds no toggle: its text is not walked on every key.
    if (node.type.name !== "details") return !node.isTextblock;
    const element = editor.view.nodeDOM(pos);
    if (!(element instanceof HTMLElement)) return false;
    const { top, left } = frame.box(element.getBoundingClientRect());
    const open = Boolean(node.attrs.open);
    chevrons.push({ id: idOf(element), pos, top, left, open, title: toggleTitle(node) });
    return open;
  });
  return chevrons;
}

const sameChevrons = (a: Chevron[], b: Chevron[]) =>
  a.length === b.length &&
  a.every((c, i) => c.id === b[i]!.id && c.pos === b[i]!.pos && c.top === b[i]!.top && c.left === b[i]!.left && c.open === b[i]!.open && c.title === b[i]!.title);

export function ToggleChevrons({ editor, wrap }: { editor: Editor; wrap: HTMLElement }) {
  const [chevrons, setChevrons] = useState<Chevron[]>([]);

  useEffect(() => {
    const place = () => {
      if (editor.isDestroyed) return;
      const next = measureChevrons(editor, wrap);
      setChevrons((now) => (sameChevrons(now, next) ? now : next));
    };
    place();
    editor.on("transaction", place);
    // A toggle also moves when the lines above it wrap anew: the note is laid out again.
    const resized = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(place);
    resized?.observe(editor.view.dom);
    resized?.observe(wrap);
    return () => {
      editor.off("transaction", place);
      resized?.disconnect();
    };
  }, [editor, wrap]);

  return (
    <>
      {chevrons.map(({ id, pos, top, left, open, title }) => (
        <button
          // A new title makes a new button, so a screen reader reads the new name.
          key={`${id} ${title}`}
          type="button"
          className="note-details-chevron"
          tabIndex={-1}
          aria-expanded={open}
          aria-label={fillTemplate(interfaceText.ui.notes.toggleChevron, { title })}
          style={{ top, left }}
          // The mousedown would move the caret and take the focus; the click alone turns the toggle.
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => setToggleOpen(editor.view, pos, !open)}
        />
      ))}
    </>
  );
}
