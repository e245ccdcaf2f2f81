// A text area that grows with its content, never showing a scroll bar: the story, cast, world
// and notes pages write in it. With `oneLine` it keeps its text on one line: Enter inserts
// nothing, and every line break in a change (a pasted paragraph) becomes one space.
//
// Props: className, value, oneLine, onChange (text), optional onKeyDown (called after the
// field's own key handling), optional ref to the underlying text area, and any other text-area
// attribute (id, placeholder, readOnly, tabIndex, aria-*…), passed on.

import { useCallback, useLayoutEffect, useRef, type KeyboardEvent, type Ref, type TextareaHTMLAttributes } from "react";
import { WHITE_SPACE_CLASS } from "../book";
import "../style_sheet/inside.css";

export interface AutoGrowTextProps
  extends Omit<TextareaHTMLAttributes<HTMLTextAreaElement>, "className" | "value" | "onChange" | "onKeyDown" | "rows"> {
  className: string;
  value: string;
  oneLine?: boolean;
  onChange: (text: string) => void;
  onKeyDown?: (event: KeyboardEvent<HTMLTextAreaElement>) => void;
  ref?: Ref<HTMLTextAreaElement>;
}

const LINE_BREAK = new RegExp(`[${WHITE_SPACE_CLASS}]*[\\r\\n\\u2028\\u2029]+[${WHITE_SPACE_CLASS}]*`, "g");

/** The text on one line: every line break, with the white space around it, made one space. */
export function oneLineText(text: string): string {
  return text.replace(LINE_BREAK, " ");
}

function fitHeight(area: HTMLTextAreaElement) {
  area.style.height = "auto";
  area.style.height = `${area.scrollHeight}px`;
}

export function AutoGrowText({ className, value, oneLine = false, onChange, onKeyDown, ref, ...rest }: AutoGrowTextProps) {
  const area = useRef<HTMLTextAreaElement | null>(null);

  const setRef = useCallback(
    (element: HTMLTextAreaElement | null) => {
      area.current = element;
      if (typeof ref === "function") ref(element);
      else if (ref) (ref as { current: HTMLTextAreaElement | null }).current = element;
    },
    [ref],
  );

  useLayoutEffect(() => {
    if (area.current) fitHeight(area.current);
  }, [value]);

  useLayoutEffect(() => {
    const element = area.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => fitHeight(element));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  return (
    <textarea
      {...rest}
      ref={setRef}
      rows={1}
      className={`${className} is-growing`}
      value={value}
      onChange={(event) => onChange(oneLine ? oneLineText(event.target.value) : event.target.value)}
      onKeyDown={(event) => {
        if (oneLine && event.key === "Enter") event.preventDefault();
        onKeyDown?.(event);
      }}
    />
  );
}
