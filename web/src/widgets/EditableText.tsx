// Text that is edited in place: shown as an ordinary element, a double-click (or Enter or Space
// while it has the keyboard focus) turns it into an input; Enter or leaving the input saves,
// Escape does not. Used on the cover and the board.
// For assistive technology the shown text is a button (it starts the editing); a heading stays a
// heading and holds that button. Ending the edit with Enter or Escape gives the focus back to it.

import { useEffect, useRef, useState, type ElementType, type KeyboardEvent, type MouseEvent, type ReactNode } from "react";
import { interfaceText } from "../text";
import { focusQuietly } from "./modalFocus";

export interface EditableTextProps {
  value: string;
  display?: ReactNode;
  as?: ElementType;
  className?: string;
  inputClassName?: string;
  label: string;
  maxLength?: number;
  numeric?: boolean;
  allowEmpty?: boolean;
  emptyText?: string;
  onSave: (text: string) => void;
}

const keepInside = (event: MouseEvent) => event.stopPropagation();
const HEADINGS: ReadonlySet<unknown> = new Set(["h1", "h2", "h3", "h4", "h5", "h6"]);
const digitsOnly = (text: string) => text.replace(/[^0-9]/g, "");

export function EditableText({
  value,
  display,
  as: Shown = "div",
  className = "",
  inputClassName = "",
  label,
  maxLength = 40,
  numeric = false,
  allowEmpty = false,
  emptyText,
  onSave,
}: EditableTextProps) {
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState(value);
  // Set once an edit has ended, so that the blur of a closing input does not end it again.
  const finished = useRef(false);
  // The shown text's focusable element, and whether it takes the focus back once it shows again.
  const shown = useRef<HTMLElement>(null);
  const focusBack = useRef(false);
  useEffect(() => {
    if (editing || !focusBack.current) return;
    focusBack.current = false;
    focusQuietly(shown.current);
  }, [editing]);

  const start = () => {
    finished.current = false;
    setText(value);
    setEditing(true);
  };

  const finish = (save: boolean) => {
    if (finished.current) return;
    finished.current = true;
    setEditing(false);
    if (!save) return;
    const saved = text.trim();
    if (saved !== value.trim() && (saved !== "" || allowEmpty)) onSave(saved);
  };

  if (editing) {
    return (
      <input
        className={`${inputClassName} editable-input`.trim()}
        value={text}
        maxLength={maxLength}
        inputMode={numeric ? "numeric" : undefined}
        aria-label={label}
        autoFocus
        onFocus={(event) => event.currentTarget.select()}
        onChange={(event) => setText(numeric ? digitsOnly(event.target.value) : event.target.value)}
        onKeyDown={(event: KeyboardEvent<HTMLInputElement>) => {
          if (event.key === "Enter") {
            event.preventDefault();
            focusBack.current = true;
            finish(true);
          } else if (event.key === "Escape") {
            event.preventDefault();
            event.stopPropagation();
            focusBack.current = true;
            finish(false);
          }
        }}
        onBlur={() => finish(true)}
        onClick={keepInside}
        onDoubleClick={keepInside}
      />
    );
  }

  const empty = value.trim() === "";
  const classes = `${className} editable${empty ? " is-empty" : ""}`.trim();
  const content = empty ? emptyText : (display ?? value);
  const button = { ref: shown, role: "button", tabIndex: 0, "aria-label": `${label}: ${value}` };
  const heading = HEADINGS.has(Shown);
  return (
    <Shown
      className={classes}
      {...(heading ? {} : button)}
      data-tip={interfaceText.ui.edit.hint}
      onDoubleClick={(event: MouseEvent) => {
        event.stopPropagation();
        start();
      }}
      onClick={keepInside}
      onKeyDown={(event: KeyboardEvent) => {
        if (event.key === "Enter" || event.key === " ") {
          event.preventDefault();
          event.stopPropagation();
          start();
        }
      }}
    >
      {heading ? (
        <span className="editable-button" {...button}>
          {content}
        </span>
      ) : (
        content
      )}
    </Shown>
  );
}
