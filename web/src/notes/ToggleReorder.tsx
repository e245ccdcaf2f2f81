// Reordering the card notes of a section: a six-dot grip in the gutter left of the toggle under
// the pointer drags a toggle to another place (with a ghost, a drop line and auto-scroll), and
// Alt+Shift+Up or Down on a toggle's name moves it one place. Each move is handed on as a pair of
// indexes into `ids`; the page turns it into a move of the card, which the notes follow.

import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent as ReactKeyboardEvent, type ReactNode } from "react";
import { interfaceText } from "../text";
import { localFrame } from "../widgets/fitScale";
import { DragGrip } from "./DragGrip";
import { followPointerDrag, scrollingArea, type Box, type Pointer } from "./pointerDrag";
import { useLatest } from "../widgets/useLatest";

/** How far left of a toggle's row the grip shows, and where it stands. */
const HOVER_LEFT = 38;
const HOVER_RIGHT = 4;
const GRIP_OFFSET = 30;
/** Only a row's first 40 px count for centring the grip and for a toggle's upper half. */
const CENTRE_CAP = 40;
const GRIP_HALF_HEIGHT = 14;

interface Drop {
  target: number;
  top: number;
}

interface Drag {
  id: string;
  from: number;
  row: Box;
  grabY: number;
  y: number;
  boxes: Box[];
  drop: Drop | null;
}

interface ToggleReorderProps {
  ids: readonly string[];
  onMove: (from: number, to: number) => void;
  children: ReactNode;
}

function toggleOf(container: HTMLElement, id: string): HTMLElement | null {
  return container.querySelector<HTMLElement>(`[data-note="${CSS.escape(id)}"]`);
}

function rowOf(container: HTMLElement, id: string): HTMLElement | null {
  return toggleOf(container, id)?.querySelector<HTMLElement>(":scope > .notes-toggle-row") ?? null;
}

/** The drop at height y: before a toggle in its upper half, after it in the rest. */
export function dropAt(boxes: readonly Box[], from: number, y: number): Drop | null | undefined {
  const index = boxes.findIndex((b) => y >= b.top && y < b.top + b.height);
  if (index < 0) return undefined;
  const box = boxes[index]!;
  const target = y < box.top + Math.min(box.height, CENTRE_CAP) / 2 ? index : index + 1;
  if (target === from || target === from + 1) return null;
  const last = boxes[boxes.length - 1]!;
  return { target, top: target < boxes.length ? boxes[target]!.top : last.top + last.height };
}

export function ToggleReorder({ ids, onMove, children }: ToggleReorderProps) {
  const container = useRef<HTMLDivElement>(null);
  const ghost = useRef<HTMLDivElement>(null);
  const [hover, setHover] = useState<{ id: string; row: Box } | null>(null);
  const [drag, setDrag] = useState<Drag | null>(null);
  const dragging = drag !== null;
  // The drag drawn last; the drag's own listeners set it at once too, ahead of the drawing.
  const dragRef = useRef<Drag | null>(null);
  useLayoutEffect(() => {
    dragRef.current = drag;
  });
  const moveRef = useLatest(onMove);
  const label = interfaceText.ui.notes.dragToggle;

  const onMouseMove = (event: React.MouseEvent) => {
    const box = container.current;
    if (!box || dragRef.current || (event.target as Element).closest?.(".block-grip")) return;
    const local = localFrame(box);
    const x = local.x(event.clientX);
    const y = local.y(event.clientY);
    for (const id of ids) {
      const row = rowOf(box, id);
      if (!row) continue;
      const r = local.box(row.getBoundingClientRect());
      if (y >= r.top && y < r.top + r.height) {
        setHover(x >= r.left - HOVER_LEFT && x <= r.left + HOVER_RIGHT ? { id, row: r } : null);
        return;
      }
    }
    setHover(null);
  };

  const startDrag = (event: React.PointerEvent) => {
    const box = container.current;
    if (event.button !== 0 || !box || !hover) return;
    event.preventDefault();
    const from = ids.indexOf(hover.id);
    const row = rowOf(box, hover.id);
    if (from < 0 || !row) return;
    const local = localFrame(box);
    const rowBox = local.box(row.getBoundingClientRect());
    const boxes = ids.map((id) => {
      const toggle = toggleOf(box, id);
      return toggle ? local.box(toggle.getBoundingClientRect()) : { top: -1, left: 0, width: 0, height: 0 };
    });
    const y = local.y(event.clientY);
    setDrag({ id: hover.id, from, row: rowBox, grabY: y - rowBox.top, y, boxes, drop: null });
  };

  // The window's pointer, key and frame listeners exist only while a drag runs.
  useEffect(() => {
    const box = container.current;
    if (!dragging || !box) return;
    const recompute = (pointer: Pointer) => {
      const current = dragRef.current;
      if (!current) return;
      const y = localFrame(box).y(pointer.y);
      const found = dropAt(current.boxes, current.from, y);
      const next = { ...current, y, drop: found === undefined ? current.drop : found };
      dragRef.current = next;
      setDrag(next);
    };
    const end = (move: boolean) => {
      const current = dragRef.current;
      dragRef.current = null;
      setDrag(null);
      setHover(null);
      if (move && current?.drop) {
        const { from } = current;
        const target = current.drop.target;
        moveRef.current(from, target > from ? target - 1 : target);
      }
    };
    return followPointerDrag(scrollingArea(box.parentElement), { onMove: recompute, onEnd: end });
  }, [dragging, moveRef]);

  // The ghost holds a copy of the dragged toggle's row as it looked when the drag began.
  const dragId = drag?.id;
  useEffect(() => {
    const box = container.current;
    if (!dragId || !box || !ghost.current) return;
    const row = rowOf(box, dragId);
    ghost.current.replaceChildren(...(row ? [row.cloneNode(true)] : []));
  }, [dragId]);

  const onKeyDown = (event: ReactKeyboardEvent) => {
    if (!event.altKey || !event.shiftKey || (event.key !== "ArrowUp" && event.key !== "ArrowDown")) return;
    const head = (event.target as Element).closest?.(".notes-toggle-head");
    const id = head?.closest("[data-note]")?.getAttribute("data-note");
    const from = id ? ids.indexOf(id) : -1;
    if (!head || from < 0 || !id) return;
    event.preventDefault();
    const to = event.key === "ArrowUp" ? from - 1 : from + 1;
    if (to < 0 || to >= ids.length) return;
    onMove(from, to);
    requestAnimationFrame(() => {
      const box = container.current;
      if (box) toggleOf(box, id)?.querySelector<HTMLElement>(".notes-toggle-head")?.focus();
    });
  };

  const shown = drag ? { row: drag.row, top: drag.y - drag.grabY } : hover ? { row: hover.row, top: hover.row.top } : null;
  return (
    <div
      className="toggle-reorder"
      ref={container}
      onMouseMove={onMouseMove}
      onMouseLeave={() => !dragRef.current && setHover(null)}
      onKeyDown={onKeyDown}
    >
      {drag && <style>{`.toggle-reorder [data-note="${CSS.escape(drag.id)}"] { opacity: 0.3; }`}</style>}
      {children}
      {shown && (
        <DragGrip
          label={label}
          dragging={drag !== null}
          left={shown.row.left - GRIP_OFFSET}
          top={shown.top + Math.min(shown.row.height, CENTRE_CAP) / 2 - GRIP_HALF_HEIGHT}
          onPointerDown={startDrag}
        />
      )}
      {drag && (
        <div
          className="block-ghost toggle-ghost"
          aria-hidden="true"
          ref={ghost}
          style={{ top: drag.y - drag.grabY, left: drag.row.left, width: drag.row.width }}
        />
      )}
      {drag?.drop && (
        <div className="block-drop-line" aria-hidden="true" style={{ top: drag.drop.top - 1, left: drag.row.left, width: drag.row.width }} />
      )}
    </div>
  );
}
