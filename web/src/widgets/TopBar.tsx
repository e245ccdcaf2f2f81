// The bar that heads every screen but the focus window: wordmark and places on the left, the
// status in the middle, the clock and the screen's actions on the right.

import type { ReactNode } from "react";
import { LOGO_URL } from "../style_sheet";
import { interfaceText } from "../text";
import { FocusClock } from "./FocusClock";
import { PlacesNav } from "./PlacesNav";
import { usePlaces } from "./PlacesContext";

interface TopBarProps {
  status?: string;
  actions?: ReactNode;
}

export function TopBar({ status = "", actions }: TopBarProps) {
  const places = usePlaces();
  return (
    <header className="topbar">
      <div className="topbar-left">
        <div className="topbar-wordmark">
          <img className="topbar-logo" src={LOGO_URL} alt="" />
          <span className="topbar-name">{interfaceText.ui.appName}</span>
        </div>
        <PlacesNav />
      </div>
      <div className="topbar-status">{status}</div>
      <div className="topbar-actions">
        {places.show && <FocusClock variant="header" />}
        {actions}
      </div>
    </header>
  );
}
