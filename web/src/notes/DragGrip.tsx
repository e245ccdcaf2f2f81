// The six-dot grip in the notes' gutter by which a block or a card note's toggle is dragged. It
// takes no keyboard focus: the keys that move the same thing are named in its label.

import type { PointerEvent as ReactPointerEvent } from "react";

interface DragGripProps {
  label: string;
  /** True while its drag runs. */
  dragging: boolean;
  /** Where it stands, relative to the positioned container it is in. */
  left: number;
  top: number;
  onPointerDown: (event: ReactPointerEvent<HTMLButtonElement>) => void;
}

export function DragGrip({ label, dragging, left, top, onPointerDown }: DragGripProps) {
  return (
    <button
      type="button"
      className={dragging ? "block-grip is-dragging" : "block-grip"}
      aria-label={label}
      data-tip={label}
      tabIndex={-1}
      style={{ left, top }}
      onPointerDown={onPointerDown}
    >
      <svg width="10" height="16" viewBox="0 0 10 16" fill="currentColor" aria-hidden="true">
        {[2, 8, 14].flatMap((cy) => [2, 8].map((cx) => <circle key={`${cx}-${cy}`} cx={cx} cy={cy} r="1.6" />))}
      </svg>
    </button>
  );
}
