// The page shown for a screen whose own page is not built yet: its name, and the way on along
// the screen flow.

import { FocusButton } from "./FocusButton";
import { NextIcon } from "./icons";
import { TopBar } from "./TopBar";

interface PlaceholderScreenProps {
  name: string;
  status?: string;
  withFocus?: boolean;
  next?: { label: string; go: () => void };
}

export function PlaceholderScreen({ name, status, withFocus = false, next }: PlaceholderScreenProps) {
  return (
    <main className="screen placeholder" data-screen={name.toLowerCase()}>
      <TopBar status={status} actions={withFocus ? <FocusButton /> : undefined} />
      <div className="placeholder-desk">
        <h1 className="placeholder-name">{name}</h1>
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
