// The formatting bar: acts on the editor it is given (the one that last had the focus) and follows
// its caret, drawing each button on while the selection is in what that button makes.
import type { Editor } from "@tiptap/core";
import type { ReactNode } from "react";
import { memo, useCallback, useSyncExternalStore } from "react";
import { interfaceText } from "../text";
import { wrapInToggle } from "./editor/blockCommands";

const texts = interfaceText.ui.notes;

interface ToolbarButtonProps {
  label: string;
  on: boolean;
  onRun: () => void;
  children: ReactNode;
}

/**
 * Runs on mousedown (default prevented, so the editor keeps its focus and selection) and on a
 * keyboard activation (a click whose count is 0); the click that follows a mousedown does nothing.
 */
export function ToolbarButton({ label, on, onRun, children }: ToolbarButtonProps) {
  return (
    <button
      type="button"
      className={on ? "notes-tool is-on" : "notes-tool"}
      aria-label={label}
      data-tip={label}
      aria-pressed={on}
      onMouseDown={(event) => {
        event.preventDefault();
        onRun();
      }}
      onClick={(event) => {
        if (event.detail === 0) onRun();
      }}
    >
      {children}
    </button>
  );
}

const iconProps = {
  width: 18,
  height: 18,
  viewBox: "0 0 24 24",
  fill: "none",
  stroke: "currentColor",
  strokeWidth: 2,
  strokeLinecap: "round" as const,
  strokeLinejoin: "round" as const,
  "aria-hidden": true,
};

function BulletListIcon() {
  return (
    <svg {...iconProps}>
      <path d="M9 6h12" />
      <path d="M9 12h12" />
      <path d="M9 18h12" />
      <circle cx="4" cy="6" r="1" />
      <circle cx="4" cy="12" r="1" />
      <circle cx="4" cy="18" r="1" />
    </svg>
  );
}

function ChecklistIcon() {
  return (
    <svg {...iconProps}>
      <rect x="3" y="4" width="6" height="6" />
      <rect x="3" y="14" width="6" height="6" />
      <path d="M4.5 7l1 1 2-2" />
      <path d="M12 7h9" />
      <path d="M12 17h9" />
    </svg>
  );
}

function ToggleIcon() {
  return (
    <svg {...iconProps}>
      <path d="M6 9l4 4-4 4" />
      <path d="M13 13h8" />
    </svg>
  );
}

interface NotesToolbarProps {
  editor: Editor | null;
  children?: ReactNode;
}

// The tools drawn on while the selection is in what they make.
const TOOLS = ["heading", "bold", "italic", "highlight", "bulletList", "taskList", "details"] as const;

/**
 * What the bar shows of the editor, as one text: the tools the selection is in, or "gone" for no
 * editor. A transaction that leaves it the same (a key typed within a line) draws nothing again.
 */
function toolsShown(editor: Editor | null): string {
  if (!editor || editor.isDestroyed) return "gone";
  return TOOLS.filter((name) => editor.isActive(name)).join(" ");
}

export const NotesToolbar = memo(function NotesToolbar({ editor, children }: NotesToolbarProps) {
  const subscribe = useCallback(
    (redraw: () => void) => {
      if (!editor) return () => undefined;
      editor.on("transaction", redraw);
      editor.on("destroy", redraw);
      return () => {
        editor.off("transaction", redraw);
        editor.off("destroy", redraw);
      };
    },
    [editor],
  );
  const shown = useSyncExternalStore(subscribe, () => toolsShown(editor));

  const live = shown !== "gone" ? editor : null;
  const on = new Set(shown.split(" "));
  const active = (name: (typeof TOOLS)[number]) => on.has(name);
  const run = (action: (current: Editor) => void) => () => {
    if (!live || live.isDestroyed) return;
    live.commands.focus();
    action(live);
  };

  return (
    <div className="notes-toolbar" role="toolbar" aria-label={texts.toolbarLabel}>
      <ToolbarButton label={texts.toolbar.heading} on={active("heading")} onRun={run((e) => e.chain().toggleHeading({ level: 3 }).run())}>
        <span className="notes-tool-letter is-heading">H</span>
      </ToolbarButton>
      <ToolbarButton label={texts.toolbar.bold} on={active("bold")} onRun={run((e) => e.chain().toggleBold().run())}>
        <span className="notes-tool-letter is-bold">B</span>
      </ToolbarButton>
      <ToolbarButton label={texts.toolbar.italic} on={active("italic")} onRun={run((e) => e.chain().toggleItalic().run())}>
        <span className="notes-tool-letter is-italic">I</span>
      </ToolbarButton>
      <ToolbarButton label={texts.toolbar.highlight} on={active("highlight")} onRun={run((e) => e.chain().toggleHighlight().run())}>
        <span className="notes-tool-swatch" aria-hidden="true" />
      </ToolbarButton>
      <span className="notes-toolbar-divider" aria-hidden="true" />
      <ToolbarButton label={texts.toolbar.bulletList} on={active("bulletList")} onRun={run((e) => e.chain().toggleBulletList().run())}>
        <BulletListIcon />
      </ToolbarButton>
      <ToolbarButton label={texts.toolbar.checklist} on={active("taskList")} onRun={run((e) => e.chain().toggleTaskList().run())}>
        <ChecklistIcon />
      </ToolbarButton>
      <ToolbarButton label={texts.toolbar.toggle} on={active("details")} onRun={run((e) => wrapInToggle(e, "in lists"))}>
        <ToggleIcon />
      </ToolbarButton>
      {children}
    </div>
  );
});

