// The square icon button of the top bar; its label is its accessible name and its tooltip.

import type { ReactNode } from "react";

interface IconButtonProps {
  label: string;
  onClick: () => void;
  children: ReactNode;
}

export function IconButton({ label, onClick, children }: IconButtonProps) {
  return (
    <button type="button" className="topbar-button is-icon" aria-label={label} onClick={onClick}>
      {children}
      <span className="topbar-tip" aria-hidden="true">
        {label}
      </span>
    </button>
  );
}
