// Text that is edited in place: shown as an ordinary element, a double-click (or Enter while it
// has the keyboard focus) turns it into an input; Enter or leaving the input saves, Escape does
// not. Used on the cover and the board.

import { useRef, useState, type ElementType, type KeyboardEvent, type MouseEvent, type ReactNode } from "react";
import { interfaceText } from "../text";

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
            finish(true);
          } else if (event.key === "Escape") {
            event.preventDefault();
            event.stopPropagation();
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
  return (
    <Shown
      className={classes}
      tabIndex={0}
      aria-label={`${label}: ${value}`}
      data-tip={interfaceText.ui.edit.hint}
      onDoubleClick={(event: MouseEvent) => {
        event.stopPropagation();
        start();
      }}
      onClick={keepInside}
      onKeyDown={(event: KeyboardEvent) => {
        if (event.key === "Enter") {
          event.preventDefault();
          event.stopPropagation();
          start();
        }
      }}
    >
      {empty ? emptyText : (display ?? value)}
    </Shown>
  );
}
