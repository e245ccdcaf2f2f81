// The drawing of a closed notebook in the current style's binder material, at any size; the
// cover's proportions are those of the 430 px wide notebook.

import type { CSSProperties, KeyboardEvent, ReactNode } from "react";

interface ClosedNotebookProps {
  width: number;
  height: number;
  className?: string;
  onClick?: () => void;
  label?: string;
  children?: ReactNode;
}

export function ClosedNotebook({ width, height, className, onClick, label, children }: ClosedNotebookProps) {
  const classes = ["closed-notebook", "binder-material", className, onClick ? "is-clickable" : null]
    .filter(Boolean)
    .join(" ");
  const style = { width, height, "--nb-scale": width / 430 } as CSSProperties;
  const onKeyDown = onClick
    ? (event: KeyboardEvent<HTMLDivElement>) => {
        if (event.target === event.currentTarget && (event.key === "Enter" || event.key === " ")) {
          event.preventDefault();
          onClick();
        }
      }
    : undefined;
  return (
    <div
      className={classes}
      style={style}
      onClick={onClick}
      onKeyDown={onKeyDown}
      role={onClick ? "button" : undefined}
      tabIndex={onClick ? 0 : undefined}
      aria-label={onClick ? label : undefined}
    >
      <div className="closed-notebook-spine" />
      <div className="closed-notebook-band binder-band" />
      {children}
    </div>
  );
}
