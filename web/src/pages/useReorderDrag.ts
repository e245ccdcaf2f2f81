// The reorder drag of a row or grid (the cast and world cards, the mood board's tiles, the board's
// slots): which element is dragged, which one is under it, and the drag handlers of each element.
// A drop of one of the row's own elements hands the two indexes to `drop`.

import { useCallback, useEffect, useMemo, useState, type DragEvent } from "react";
import { endReorderDrag, startReorderDrag } from "../pictures/reorderDrag";
import { useLatest } from "../widgets/useLatest";

/** The drag handlers of the elements, by index; the same functions for the hook's whole life. */
export interface ReorderEvents {
  dragStart(index: number, event: DragEvent): void;
  /** Entering or moving over an element. */
  dragOver(index: number, event: DragEvent): void;
  dragLeave(index: number, event: DragEvent): void;
  drop(index: number, event: DragEvent): void;
  dragEnd(): void;
}

export interface ReorderOptions {
  /**
   * The elements take every drag over them, not only the row's own: dropping is allowed there
   * and the element is the target, and a drop of anything else (files from outside, say) is
   * swallowed. Otherwise a drag that did not start in the row passes the elements by.
   */
  everyDrag?: boolean;
}

export function useReorderDrag(drop: (from: number, to: number) => void, { everyDrag = false }: ReorderOptions = {}) {
  const [dragged, setDragged] = useState<number | null>(null);
  const [target, setTarget] = useState<number | null>(null);
  const draggedNow = useLatest(dragged);
  const dropNow = useLatest(drop);

  const clear = useCallback(() => {
    setDragged(null);
    setTarget(null);
  }, []);

  // A drag also ends with a drop anywhere in the page: WebKitGTK may never send "dragend".
  const dragging = dragged !== null;
  useEffect(() => {
    if (!dragging) return;
    window.addEventListener("drop", clear);
    window.addEventListener("dragend", clear);
    return () => {
      window.removeEventListener("drop", clear);
      window.removeEventListener("dragend", clear);
    };
  }, [dragging, clear]);

  const events = useMemo<ReorderEvents>(
    () => ({
      dragStart: (index, event) => {
        setDragged(index);
        startReorderDrag(event);
      },
      dragOver: (index, event) => {
        if (!everyDrag && draggedNow.current === null) return;
        event.preventDefault();
        setTarget(index);
      },
      dragLeave: (index, event) => {
        if (event.currentTarget.contains(event.relatedTarget as Node | null)) return;
        setTarget((current) => (current === index ? null : current));
      },
      drop: (index, event) => {
        const from = draggedNow.current;
        if (!everyDrag && from === null) return;
        event.preventDefault();
        clear();
        if (from !== null) dropNow.current(from, index);
      },
      dragEnd: () => {
        endReorderDrag();
        clear();
      },
    }),
    [everyDrag, clear, draggedNow, dropNow],
  );

  /** The drag attributes of the element at `index`; only a `draggable` one starts a drag. */
  const handlers = (index: number, draggable: boolean) => ({
    draggable,
    onDragStart: draggable ? (event: DragEvent) => events.dragStart(index, event) : undefined,
    onDragEnter: (event: DragEvent) => events.dragOver(index, event),
    onDragOver: (event: DragEvent) => events.dragOver(index, event),
    onDragLeave: (event: DragEvent) => events.dragLeave(index, event),
    onDrop: (event: DragEvent) => events.drop(index, event),
    onDragEnd: events.dragEnd,
  });

  return { dragged, target, events, handlers };
}
