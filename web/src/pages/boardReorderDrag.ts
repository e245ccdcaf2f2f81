// The reorder drag of a row or grid of pictures and chips (the mood board's tiles, the board's
// slots): which element is dragged, which one is under it, and the drag handlers of each element.
// Only drags that started in the same row count; a drop hands the two indexes to `drop`.

import { useEffect, useState, type DragEvent } from "react";
import { endReorderDrag, startReorderDrag } from "../pictures/reorderDrag";

export function useReorderDrag(drop: (from: number, to: number) => void) {
  const [dragged, setDragged] = useState<number | null>(null);
  const [target, setTarget] = useState<number | null>(null);

  const clear = () => {
    setDragged(null);
    setTarget(null);
  };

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
  }, [dragging]);

  const handlers = (index: number, draggable: boolean) => {
    const over = (event: DragEvent) => {
      if (dragged === null) return;
      event.preventDefault();
      if (target !== index) setTarget(index);
    };
    return {
      draggable,
      onDragStart: draggable
        ? (event: DragEvent) => {
            setDragged(index);
            startReorderDrag(event);
          }
        : undefined,
      onDragEnter: over,
      onDragOver: over,
      onDragLeave: (event: DragEvent) => {
        if (event.currentTarget.contains(event.relatedTarget as Node | null)) return;
        setTarget((current) => (current === index ? null : current));
      },
      onDrop: (event: DragEvent) => {
        if (dragged === null) return;
        event.preventDefault();
        const from = dragged;
        clear();
        drop(from, index);
      },
      onDragEnd: () => {
        endReorderDrag();
        clear();
      },
    };
  };

  return { dragged, target, handlers };
}
