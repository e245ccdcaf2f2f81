// The page shown for a screen whose own page is not built yet: its name, what the screen already
// has (children), and the way on along the screen flow.

import type { ReactNode } from "react";
import { FocusButton } from "./FocusButton";
import { NextIcon } from "./icons";
import { TopBar } from "./TopBar";

interface PlaceholderScreenProps {
  name: string;
  status?: string;
  withFocus?: boolean;
  next?: { label: string; go: () => void };
  children?: ReactNode;
}

export function PlaceholderScreen({ name, status, withFocus = false, next, children }: PlaceholderScreenProps) {
  return (
    <main className="screen placeholder" data-screen={name.toLowerCase()}>
      <TopBar status={status} actions={withFocus ? <FocusButton /> : undefined} />
      <div className="placeholder-desk">
        <h1 className="placeholder-name">{name}</h1>
        {children}
        {next && (
          <button type="button" className="button-primary" onClick={next.go}>
            {next.label}
            <NextIcon />
          </button>
        )}
      </div>
    </main>
  );
}
