// A row of board slots over the first items of a list: one slot per item, then empty slots up to
// the row's size. With two items or more the filled slots can be dragged to put the list in order;
// a drop on an empty slot moves the item to the place of the last one shown.

import type { ReactNode } from "react";
import type { Slot } from "../book";
import { useReorderDrag } from "./useReorderDrag";
import { interfaceText } from "../text";

interface SlotRowProps<T> {
  className: string;
  slots: readonly Slot<T>[];
  total: number;
  onMove: (from: number, to: number) => void;
  render: (item: T, slot: number) => ReactNode;
  empty: (slot: number) => ReactNode;
}

/** The whole-list indexes a drop of the slot `dragged` on the slot `target` moves, or null. */
export function slotMove<T>(slots: readonly Slot<T>[], dragged: number, target: number): [number, number] | null {
  const from = slots[dragged];
  if (!from || dragged === target) return null;
  const to = slots[target] ?? slots[slots.length - 1];
  if (!to || to === from) return null;
  return [from.index, to.index];
}

export function SlotRow<T>({ className, slots, total, onMove, render, empty }: SlotRowProps<T>) {
  const movable = slots.length >= 2;
  const { dragged, target, handlers } = useReorderDrag((from, to) => {
    const move = slotMove(slots, from, to);
    if (move) onMove(move[0], move[1]);
  });

  const cells: ReactNode[] = [];
  for (let slot = 0; slot < Math.max(total, slots.length); slot++) {
    const filled = slots[slot];
    const marked = dragged !== null && target === slot && (filled === undefined || slot !== dragged);
    const classes = ["board-slot", filled && "is-filled", dragged === slot && "is-dragging", marked && "is-drop-target"];
    cells.push(
      <div
        key={filled ? `item-${slot}` : `empty-${slot}`}
        className={classes.filter(Boolean).join(" ")}
        data-tip={filled !== undefined && movable ? interfaceText.ui.board.dragHint : undefined}
        {...handlers(slot, filled !== undefined && movable)}
      >
        {filled !== undefined ? render(filled.item, slot) : empty(slot)}
      </div>,
    );
  }
  return <div className={className}>{cells}</div>;
}
