// The guard of every action that leaves the open notebook (closing the window, quitting, New
// Notebook, Your Notebooks, opening another): it saves first, and when that save fails it asks
// the user, naming the error, whether to leave and lose the unsaved changes or stay. Only
// "leave" lets the action go on; "stay" keeps the notebook and its edits. The window's close
// request goes through the same guard, with the screen held while it saves (`useScreenHold`).

import { useCallback, useEffect, useRef, useState } from "react";
import type { BookControllerApi, LeaveOptions } from "../book";
import { listenUntilStopped, mainWindow } from "../ipc";
import { useLatest } from "../widgets/useLatest";
import type { ReleaseScreen } from "./useScreenHold";

export interface LeaveGuard {
  /** The error of the failed save the user is being asked about; null while nothing is asked. */
  question: string | null;
  /** The user's answer: true to leave without the unsaved changes, false to stay. */
  answer(leave: boolean): void;
  /**
   * Saves, and asks when that fails. Resolves the options for the leaving action (changes given
   * up or not), or null when the user stays (or a question is already showing).
   */
  mayLeave(): Promise<LeaveOptions | null>;
}

export function useLeaveGuard(controller: BookControllerApi, holdScreen: () => ReleaseScreen): LeaveGuard {
  const [question, setQuestion] = useState<string | null>(null);
  const pending = useRef<((leave: boolean) => void) | null>(null);
  const latest = useLatest(controller);

  const mayLeave = useCallback(async (): Promise<LeaveOptions | null> => {
    if (pending.current !== null) return null;
    if (await latest.current.flush()) return {};
    const error = latest.current.saveError() ?? "";
    return new Promise<LeaveOptions | null>((resolve) => {
      pending.current = (leave) => {
        pending.current = null;
        setQuestion(null);
        resolve(leave ? { discardUnsaved: true } : null);
      };
      setQuestion(error);
    });
  }, [latest]);

  const answer = useCallback((leave: boolean) => pending.current?.(leave), []);

  useEffect(() => {
    const leaveOnRequest = async () => {
      const release = holdScreen();
      // The window goes with the screen held; staying (or a window that would not go) gives it back.
      const gone = (await mayLeave()) !== null && (await mainWindow.destroy().then(() => true, () => false));
      if (!gone) release(true);
    };
    // Nothing in it rejects: the guard asks about a failed save, and a window that fails to close stays.
    return listenUntilStopped("close-requested", () => void leaveOnRequest());
  }, [mayLeave, holdScreen]);

  return { question, answer, mayLeave };
}
