// The slash menu: typing "/" at the start of a line or after a space offers the block kinds; the
// text typed after the slash filters them, the arrows choose, Enter or a click takes one.
import type { Editor, Range } from "@tiptap/core";
import { Extension } from "@tiptap/core";
import { PluginKey } from "@tiptap/pm/state";
import Suggestion from "@tiptap/suggestion";
import type { SuggestionKeyDownProps, SuggestionProps } from "@tiptap/suggestion";
import { interfaceText } from "../../text";
import { popupPlace, popupRoom } from "../../widgets/popupPlace";
import { wrapInToggle } from "./blockCommands";

export interface SlashItem {
  label: string;
  run: (editor: Editor) => void;
}

const texts = interfaceText.ui.notes.slash;

/** The entries, in their order. */
export const slashItems: readonly SlashItem[] = [
  { label: texts.text, run: (editor) => editor.chain().focus().setParagraph().run() },
  { label: texts.heading, run: (editor) => editor.chain().focus().setHeading({ level: 3 }).run() },
  { label: texts.bulletList, run: (editor) => editor.chain().focus().toggleBulletList().run() },
  { label: texts.checklist, run: (editor) => editor.chain().focus().toggleTaskList().run() },
  { label: texts.toggle, run: (editor) => wrapInToggle(editor, "always") },
];

/** The entries whose label holds the query, ignoring case. */
export function filterSlashItems(query: string): SlashItem[] {
  const wanted = query.toLowerCase();
  return slashItems.filter((item) => item.label.toLowerCase().includes(wanted));
}

/** Distance between the "/" text and the list (below it, or above where there is no room below). */
const MENU_GAP_PX = 6;

type MenuProps = SuggestionProps<SlashItem, SlashItem>;

// Numbers the lists, so that each list and its entries have ids of their own.
let listsMade = 0;

// What the editor says about the open list to assistive technology: which list it is and which of
// its entries is active. (An editing area has no expanded state of its own to tell.)
const EDITOR_STATES = ["aria-controls", "aria-activedescendant"] as const;

/** The pop-up list: plain elements appended to the document's body while the menu is open. */
class SlashList {
  readonly element = document.createElement("div");
  private readonly id = `slash-menu-${++listsMade}`;
  private items: SlashItem[] = [];
  private active = 0;
  /** The query the entries were made for; null before the first. */
  private query: string | null = null;
  private props: MenuProps;

  constructor(props: MenuProps) {
    this.props = props;
    this.element.className = "slash-menu";
    this.element.setAttribute("role", "listbox");
    this.element.id = this.id;
    this.element.setAttribute("aria-label", texts.listLabel);
    document.body.append(this.element);
    this.update(props);
  }

  update(props: MenuProps) {
    const first = this.query === null;
    const queryChanged = props.query !== this.query;
    this.props = props;
    this.query = props.query;
    // A new query makes the first entry active, even when the same entries still match. The
    // entries follow the query at once: the pop-up's own item list arrives a tick later.
    if (first || queryChanged) {
      this.items = filterSlashItems(props.query);
      this.active = 0;
      this.draw();
    }
    let rect: DOMRect | null;
    try {
      rect = props.clientRect?.() ?? null;
    } catch {
      rect = null;
    }
    if (rect) {
      const size = { width: this.element.offsetWidth, height: this.element.offsetHeight };
      const place = popupPlace(rect, size, popupRoom(), { side: "below", align: "left", gap: MENU_GAP_PX });
      this.element.style.left = `${place.left}px`;
      this.element.style.top = `${place.top}px`;
    }
  }

  /** The editor's element, which keeps the focus while the list is open. */
  private get editorElement(): HTMLElement | null {
    const editor = this.props.editor;
    return editor.isDestroyed ? null : editor.view.dom;
  }

  /** Tells the editor's element that the list is open (or, with `open` false, closed). */
  private tellEditor(open: boolean) {
    const element = this.editorElement;
    if (!element) return;
    for (const name of EDITOR_STATES) element.removeAttribute(name);
    if (!open) return;
    element.setAttribute("aria-controls", this.id);
    if (this.items.length > 0) element.setAttribute("aria-activedescendant", `${this.id}-${this.active}`);
  }

  private draw() {
    this.element.replaceChildren();
    this.tellEditor(true);
    if (this.items.length === 0) {
      const none = document.createElement("div");
      none.className = "slash-none";
      none.textContent = texts.noMatch;
      this.element.append(none);
      return;
    }
    this.items.forEach((item, index) => {
      const entry = document.createElement("button");
      entry.type = "button";
      entry.id = `${this.id}-${index}`;
      entry.tabIndex = -1;
      entry.className = index === this.active ? "slash-item is-active" : "slash-item";
      entry.setAttribute("role", "option");
      entry.setAttribute("aria-selected", String(index === this.active));
      entry.textContent = item.label;
      entry.addEventListener("mousedown", (event) => {
        event.preventDefault();
        this.props.command(item);
      });
      this.element.append(entry);
    });
  }

  keyDown({ event }: SuggestionKeyDownProps): boolean {
    if (this.items.length === 0) return false;
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      const step = event.key === "ArrowDown" ? 1 : -1;
      this.active = (this.active + step + this.items.length) % this.items.length;
      this.draw();
      return true;
    }
    const item = this.items[this.active];
    if (event.key === "Enter" && item) {
      this.props.command(item);
      return true;
    }
    return false;
  }

  destroy() {
    this.tellEditor(false);
    this.element.remove();
  }
}

/** True when the "/" at `range.from` starts its text block or follows a space. */
function opensHere(doc: import("@tiptap/pm/model").Node, range: Range): boolean {
  const $slash = doc.resolve(range.from);
  return $slash.parentOffset === 0 || doc.textBetween(range.from - 1, range.from) === " ";
}

export const slashMenuKey = new PluginKey("slashMenu");

export const slashMenu = Extension.create({
  name: "slashMenu",
  // While the menu is open its keys are asked before every other key of the editor, the toggle
  // keys and the list Backspace included (Enter in a closed toggle's title takes the entry rather
  // than splitting the toggle); while it is closed it takes no key at all.
  priority: 1200,
  addProseMirrorPlugins() {
    return [
      Suggestion<SlashItem, SlashItem>({
        editor: this.editor,
        pluginKey: slashMenuKey,
        char: "/",
        allowSpaces: false,
        allowedPrefixes: [" "],
        allow: ({ state, range }) => opensHere(state.doc, range),
        items: ({ query }) => filterSlashItems(query),
        command: ({ editor, range, props: item }) => {
          editor.chain().focus().deleteRange(range).run();
          item.run(editor);
        },
        render: () => {
          let list: SlashList | null = null;
          return {
            onStart: (props) => {
              list = new SlashList(props);
            },
            onUpdate: (props) => list?.update(props),
            onKeyDown: (props) => (props.event.key === "Escape" ? false : (list?.keyDown(props) ?? false)),
            onExit: () => {
              list?.destroy();
              list = null;
            },
          };
        },
      }),
    ];
  },
});
