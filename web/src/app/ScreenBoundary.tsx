// Keeps the window from going blank when a screen throws while it is drawn: the screen's place
// shows nothing, and `onFail` hears the error, so that the App can say so and show a screen that
// works. The boundary tries again whenever another screen is asked for.

import { Component, type ReactNode } from "react";
import type { ScreenId } from "./screens";

interface ScreenBoundaryProps {
  /** The screen shown; another one is drawn afresh. */
  screen: ScreenId;
  /** The screen failed to draw (with what it threw). */
  onFail: (error: unknown) => void;
  children: ReactNode;
}

interface ScreenBoundaryState {
  /** The screen the boundary is drawing. */
  screen: ScreenId;
  /** It failed: nothing is drawn until another screen is asked for. */
  failed: boolean;
}

export class ScreenBoundary extends Component<ScreenBoundaryProps, ScreenBoundaryState> {
  state: ScreenBoundaryState = { screen: this.props.screen, failed: false };

  static getDerivedStateFromError(): Partial<ScreenBoundaryState> {
    return { failed: true };
  }

  static getDerivedStateFromProps(props: ScreenBoundaryProps, state: ScreenBoundaryState): Partial<ScreenBoundaryState> | null {
    return props.screen === state.screen ? null : { screen: props.screen, failed: false };
  }

  componentDidCatch(error: unknown): void {
    this.props.onFail(error);
  }

  render(): ReactNode {
    return this.state.failed ? null : this.props.children;
  }
}
