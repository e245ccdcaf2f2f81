// The drawing of a closed notebook in the current style's binder material, at any size; the
// cover's proportions are those of the 430 px wide notebook. With `onClick` a click anywhere on
// it acts (the screens that make it clickable also offer a button for the keyboard).

import type { CSSProperties, ReactNode } from "react";

interface ClosedNotebookProps {
  width: number;
  height: number;
  className?: string;
  onClick?: () => void;
  children?: ReactNode;
}

export function ClosedNotebook({ width, height, className, onClick, children }: ClosedNotebookProps) {
  const classes = ["closed-notebook", "binder-material", className, onClick ? "is-clickable" : null]
    .filter(Boolean)
    .join(" ");
  const style = { width, height, "--nb-scale": width / 430 } as CSSProperties;
  return (
    <div className={classes} style={style} onClick={onClick}>
      <div className="closed-notebook-spine" />
      <div className="closed-notebook-band binder-band" />
      {children}
    </div>
  );
}
