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
import { localFrame, scrollingArea } from "./fitScale";
import { onlyInserted } from "./textChange";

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

// The styles that decide how high a text area's text stands.
const MEASURED_STYLES = [
  "box-sizing",
  "min-height",
  "max-height",
  "padding-top",
  "padding-right",
  "padding-bottom",
  "padding-left",
  "border-top-width",
  "border-right-width",
  "border-bottom-width",
  "border-left-width",
  "border-top-style",
  "border-right-style",
  "border-bottom-style",
  "border-left-style",
  "font-family",
  "font-size",
  "font-style",
  "font-weight",
  "font-stretch",
  "font-variant",
  "font-feature-settings",
  "font-kerning",
  "line-height",
  "letter-spacing",
  "word-spacing",
  "text-transform",
  "text-indent",
  "text-rendering",
  "white-space",
  "overflow-wrap",
  "word-break",
  "tab-size",
  "hyphens",
];

let measurer: HTMLTextAreaElement | null = null;

/**
 * The scroll height `area` has at an automatic height: measured on a hidden copy of its text and
 * style off the page, so the page around it is not laid out at another height in between. With
 * `upTo`, the height of its text up to that offset alone, at no least height: where the line that
 * holds the offset ends.
 */
function heightAtAuto(area: HTMLTextAreaElement, upTo?: number): number {
  const document = area.ownerDocument;
  if (!measurer || measurer.ownerDocument !== document || !measurer.isConnected) {
    measurer = document.createElement("textarea");
    measurer.setAttribute("aria-hidden", "true");
    measurer.tabIndex = -1;
    measurer.rows = 1;
    measurer.style.cssText = "position:absolute;top:0;left:-10000px;visibility:hidden;overflow:hidden;height:auto;resize:none";
    document.body.append(measurer);
  }
  const style = getComputedStyle(area);
  for (const name of MEASURED_STYLES) measurer.style.setProperty(name, style.getPropertyValue(name));
  // Its width in the page's own pixels (as laid out, box-sizing included): a field in a notebook
  // drawn scaled down has a smaller box on the screen, on which the copy's text would wrap sooner.
  measurer.style.width = style.width;
  if (upTo === undefined) {
    measurer.placeholder = area.placeholder;
    measurer.value = area.value;
  } else {
    measurer.style.minHeight = "0";
    measurer.placeholder = "";
    measurer.value = area.value.slice(0, upTo);
  }
  return measurer.scrollHeight;
}

/**
 * After the text area grew while the caret is in it, the area that scrolls it (the page's column)
 * scrolls as far as needed to show the caret's line: the web view brings the caret into sight as
 * a key is typed, before the text area has grown to the new line's height.
 */
function keepCaretInSight(area: HTMLTextAreaElement) {
  if (area.ownerDocument.activeElement !== area) return;
  const scroller = scrollingArea(area.parentElement);
  if (!scroller) return;
  const frame = localFrame(scroller);
  const caretBottom = frame.y(area.getBoundingClientRect().top) + heightAtAuto(area, area.selectionEnd);
  const below = caretBottom - scroller.clientHeight;
  if (below > 0) scroller.scrollTop += below;
}

/**
 * Sets the height to the scroll height at an automatic height. When text was only put in, the
 * text can only have grown: the scroll height at the present height is read, and the height set
 * only when the text no longer fits.
 */
function fitHeight(area: HTMLTextAreaElement, grewOnly: boolean) {
  if (grewOnly && area.style.height !== "") {
    if (area.scrollHeight <= area.clientHeight) return;
    area.style.height = `${area.scrollHeight}px`;
    keepCaretInSight(area);
    return;
  }
  const height = `${heightAtAuto(area)}px`;
  if (area.style.height === height) return;
  area.style.height = height;
  keepCaretInSight(area);
}

export function AutoGrowText({ className, value, oneLine = false, onChange, onKeyDown, ref, ...rest }: AutoGrowTextProps) {
  const area = useRef<HTMLTextAreaElement | null>(null);
  const fitted = useRef<string | null>(null);

  const setRef = useCallback(
    (element: HTMLTextAreaElement | null) => {
      area.current = element;
      if (typeof ref === "function") ref(element);
      else if (ref) (ref as { current: HTMLTextAreaElement | null }).current = element;
    },
    [ref],
  );

  // Fitted when first shown, then on the next animation frame after a change, before it is
  // painted: keys typed faster than frames are fitted once, and the layout it needs is the
  // frame's own.
  useLayoutEffect(() => {
    const element = area.current;
    if (!element) return;
    if (fitted.current === null) {
      fitHeight(element, false);
      fitted.current = value;
      return;
    }
    const frame = requestAnimationFrame(() => {
      fitHeight(element, onlyInserted(fitted.current ?? "", element.value));
      fitted.current = element.value;
    });
    return () => cancelAnimationFrame(frame);
  }, [value]);

  useLayoutEffect(() => {
    const element = area.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => fitHeight(element, false));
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
