// The notes editor's schema and behaviours, assembled in the order the editor needs them: the
// standard blocks and marks (marks nest strong, em, s, u, mark from the outside in), checklists,
// toggles that keep their open state in the document, our own keys, question hints on lines,
// placeholders, the slash menu, and Tab, which keeps the writer in the note.
import type { AnyExtension } from "@tiptap/core";
import { Extension } from "@tiptap/core";
import Highlight from "@tiptap/extension-highlight";
import { TaskItem, TaskList } from "@tiptap/extension-list";
import StarterKit from "@tiptap/starter-kit";
import { listBackspace } from "./listBackspace";
import { moveBlockKeys } from "./blockMove";
import { notePlaceholder } from "./notePlaceholder";
import { slashMenu } from "./slashMenu";
import { tabKeys } from "./tabKeys";
import { toggleExtensions } from "./toggleNode";
import { toggleExit, toggleNext } from "./toggleKeys";

/** Undo keeps this many steps; typing after a pause this long starts a new step. */
export const UNDO_DEPTH = 100;
export const UNDO_GROUP_DELAY_MS = 500;

/**
 * Question hints on lines: every paragraph carries `hint` (text or null), written as `data-hint`.
 * A hint comes only from outline templates; a paragraph split off a hinted one has none.
 */
export const lineHint = Extension.create({
  name: "lineHint",
  addGlobalAttributes() {
    return [
      {
        types: ["paragraph"],
        attributes: {
          hint: {
            default: null,
            keepOnSplit: false,
            parseHTML: (element: HTMLElement) => element.getAttribute("data-hint"),
            renderHTML: (attributes: Record<string, unknown>) =>
              typeof attributes.hint === "string" ? { "data-hint": attributes.hint } : {},
          },
        },
      },
    ];
  },
});

/** A checklist item's blocks come from the `div` right inside it, or from the item itself. */
const NotesTaskItem = TaskItem.extend({
  parseHTML() {
    return [
      {
        tag: `li[data-type="${this.name}"]`,
        priority: 51,
        contentElement: (element: HTMLElement) => element.querySelector(":scope > div") ?? element,
      },
    ];
  },
});

export interface NotesExtensionOptions {
  /** The placeholder of an empty note (shown in the line that holds the caret). */
  placeholder?: string;
}

/** The extensions of one notes editor, in their order. */
export function notesExtensions({ placeholder = "" }: NotesExtensionOptions = {}): AnyExtension[] {
  return [
    // Bold, italic, strike and underline come in this order, and highlight after them: the
    // order of the marks is the order in which they nest in the HTML.
    StarterKit.configure({
      heading: { levels: [3] },
      link: false,
      code: false,
      codeBlock: false,
      blockquote: false,
      horizontalRule: false,
      trailingNode: { node: "paragraph", notAfter: ["paragraph"] },
      undoRedo: { depth: UNDO_DEPTH, newGroupDelay: UNDO_GROUP_DELAY_MS },
    }),
    Highlight.configure({ multicolor: false }),
    TaskList,
    NotesTaskItem.configure({ nested: true }),
    ...toggleExtensions,
    toggleExit,
    toggleNext,
    moveBlockKeys,
    listBackspace,
    lineHint,
    notePlaceholder.configure({ placeholder }),
    slashMenu,
    tabKeys,
  ];
}
