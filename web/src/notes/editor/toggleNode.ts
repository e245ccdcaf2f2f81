// Toggles: a title and a body that shows only while the toggle is open. The open state lives in
// the document (`open`, written as the `open` attribute of `details`), and our own node view draws
// it from the node on every update, so the body is shown or hidden in the same frame as the change.
import type { Editor } from "@tiptap/core";
import { Extension } from "@tiptap/core";
import { Details, DetailsContent, DetailsSummary } from "@tiptap/extension-details";
import type { Node as PMNode, ResolvedPos } from "@tiptap/pm/model";
import { Plugin, PluginKey, Selection, TextSelection } from "@tiptap/pm/state";
import type { EditorView, ViewMutationRecord } from "@tiptap/pm/view";
import { Decoration, DecorationSet } from "@tiptap/pm/view";
import { fillTemplate, interfaceText } from "../../text";
import { announceToggle, ensureToggleRegion } from "./toggleAnnounce";
import { nodeType } from "./schemaTypes";

/** True when the position lies inside the body of a closed toggle (at any depth). */
export function isInClosedToggleBody($pos: ResolvedPos): boolean {
  for (let depth = $pos.depth; depth > 0; depth--) {
    if ($pos.node(depth).type.name === "detailsContent" && !$pos.node(depth - 1).attrs.open) return true;
  }
  return false;
}

/** The selection one step past the toggle whose title holds `$head`, skipping its hidden body. */
function selectionBelowToggle(doc: PMNode, $head: ResolvedPos): Selection {
  return Selection.near(doc.resolve($head.after(-1)), 1);
}

/** The toggle's title as it is read out: its text, or the word for an untitled toggle. */
export function toggleTitle(details: PMNode): string {
  return details.firstChild?.textContent || interfaceText.ui.notes.toggleTitle;
}

/**
 * Each toggle's title is read as what it is, a button that is expanded or collapsed: the caret in
 * a title finds the toggle's state there, as in the title of a page's own disclosure.
 */
function titleStates(doc: PMNode): DecorationSet {
  const marks: Decoration[] = [];
  doc.descendants((node, pos) => {
    if (node.type.name !== "details") return true;
    const title = node.firstChild;
    if (title?.type.name === "detailsSummary") {
      marks.push(Decoration.node(pos + 1, pos + 1 + title.nodeSize, { role: "button", "aria-expanded": String(Boolean(node.attrs.open)) }));
    }
    return true;
  });
  return DecorationSet.create(doc, marks);
}

/** Opens or closes the toggle at `pos`; the selection is kept. */
export function setToggleOpen(view: EditorView, pos: number, open: boolean): boolean {
  const node = view.state.doc.nodeAt(pos);
  if (!node || node.type.name !== "details") return false;
  view.dispatch(view.state.tr.setNodeMarkup(pos, undefined, { ...node.attrs, open }));
  return true;
}

function moveBelowClosedTitle(editor: Editor, atEndOnly: boolean): boolean {
  const { state, view } = editor;
  const { selection } = state;
  const { $head } = selection;
  if (!selection.empty || $head.parent.type.name !== "detailsSummary") return false;
  if ($head.node(-1).attrs.open) return false;
  if (atEndOnly && $head.parentOffset < $head.parent.content.size) return false;
  view.dispatch(state.tr.setSelection(selectionBelowToggle(state.doc, $head)).scrollIntoView());
  return true;
}

const NotesDetails = Details.extend({
  addOptions() {
    return { ...this.parent!(), persist: true, openWithoutDelay: true };
  },

  addNodeView() {
    return ({ node: first }) => {
      let node = first;
      // Only the toggle's own text lives here: its chevron is drawn beside it, outside the editable
      // text (see ToggleChevrons), for a control inside the editable text puts the lines the web
      // view reports to a screen reader out of step with the text it reads them from.
      const dom = document.createElement("div");
      dom.className = "note-details";
      dom.setAttribute("data-type", "details");
      ensureToggleRegion();
      const content = document.createElement("div");
      content.className = "note-details-main";
      dom.append(content);
      const draw = () => dom.classList.toggle("is-open", Boolean(node.attrs.open));
      draw();

      return {
        dom,
        contentDOM: content,
        ignoreMutation(mutation: ViewMutationRecord) {
          if (mutation.type === "selection") return false;
          return mutation.target === dom;
        },
        update(updated: PMNode) {
          if (updated.type !== node.type) return false;
          const wasOpen = Boolean(node.attrs.open);
          node = updated;
          draw();
          if (wasOpen !== Boolean(node.attrs.open)) {
            const said = node.attrs.open ? interfaceText.ui.notes.toggleOpened : interfaceText.ui.notes.toggleClosed;
            announceToggle(fillTemplate(said, { title: toggleTitle(node) }));
          }
          return true;
        },
      };
    };
  },

  addKeyboardShortcuts() {
    const parent = this.parent!();
    return {
      ...(parent.Backspace ? { Backspace: parent.Backspace } : {}),
      // In an open toggle's title: a new first line of its body. A closed toggle's title is
      // handled by the toggle keys; what reaches here goes on below the toggle.
      Enter: ({ editor }) => {
        const { state, view } = editor;
        const { $head } = state.selection;
        if ($head.parent.type.name !== "detailsSummary") return false;
        const details = $head.node(-1);
        const paragraph = nodeType(state.schema, "paragraph").create();
        const pos = details.attrs.open ? $head.after() + 1 : $head.after(-1);
        const tr = state.tr.insert(pos, paragraph);
        tr.setSelection(TextSelection.near(tr.doc.resolve(pos + 1), 1)).scrollIntoView();
        view.dispatch(tr);
        return true;
      },
      // A title holds no line breaks: Shift-Enter does nothing there, and Mod-Enter opens or
      // closes its toggle (the keyboard's way to the chevron), the caret staying in the title.
      "Shift-Enter": ({ editor }) => editor.state.selection.$head.parent.type.name === "detailsSummary",
      "Mod-Enter": ({ editor }) => {
        const { $head } = editor.state.selection;
        if ($head.parent.type.name !== "detailsSummary") return false;
        return setToggleOpen(editor.view, $head.before(-1), !$head.node(-1).attrs.open);
      },
      ArrowRight: ({ editor }) => moveBelowClosedTitle(editor, true),
      ArrowDown: ({ editor }) => moveBelowClosedTitle(editor, false),
    };
  },

  addProseMirrorPlugins() {
    return [
      new Plugin<DecorationSet>({
        key: new PluginKey("toggleTitleStates"),
        state: {
          init: (_, state) => titleStates(state.doc),
          apply: (tr, states) => (tr.docChanged ? titleStates(tr.doc) : states),
        },
        props: {
          decorations(state) {
            return this.getState(state);
          },
        },
      }),
      // The caret never rests in a closed toggle's body: it goes to that toggle's title, at its
      // start when it moved forwards and at its end when it moved backwards.
      new Plugin({
        key: new PluginKey("toggleSelection"),
        appendTransaction(transactions, oldState, newState) {
          if (!transactions.some((tr) => tr.selectionSet || tr.docChanged)) return null;
          const { $from, empty } = newState.selection;
          if (!empty || !isInClosedToggleBody($from)) return null;
          // The outermost closed toggle around the caret is the one that shows.
          let depth = 1;
          for (; depth <= $from.depth; depth++) {
            if ($from.node(depth).type.name === "detailsContent" && !$from.node(depth - 1).attrs.open) break;
          }
          const togglePos = $from.before(depth - 1);
          const title = $from.node(depth - 1).firstChild!;
          const forward = oldState.selection.from < newState.selection.from;
          const target = forward ? togglePos + 2 : togglePos + 2 + title.content.size;
          return newState.tr.setSelection(TextSelection.create(newState.doc, target));
        },
      }),
    ];
  },
});

/** The body is a plain `div`: whether it shows is the toggle's business (see the style sheet). */
const NotesDetailsContent = DetailsContent.extend({
  addNodeView() {
    return null;
  },
});

/** True when the position lies inside a toggle (its title or its body), at any depth. */
function inToggle($pos: ResolvedPos): boolean {
  for (let depth = $pos.depth; depth > 0; depth--) if ($pos.node(depth).type.name === "details") return true;
  return false;
}

/**
 * Asked after every other key handler: Backspace at the start or Delete at the end of a line in a
 * toggle that nothing could join stops there, instead of the web view's own deletion reaching
 * across the toggle's edge.
 */
const toggleEdges = Extension.create({
  name: "toggleEdges",
  priority: 1,
  addKeyboardShortcuts() {
    const stop = (atEnd: boolean) => ({ editor }: { editor: Editor }) => {
      const { selection } = editor.state;
      const { $from } = selection;
      if (!selection.empty || !$from.parent.isTextblock || !inToggle($from)) return false;
      return atEnd ? $from.parentOffset === $from.parent.content.size : $from.parentOffset === 0;
    };
    return { Backspace: stop(false), Delete: stop(true) };
  },
});

export const toggleExtensions = [NotesDetails, DetailsSummary, NotesDetailsContent, toggleEdges];
