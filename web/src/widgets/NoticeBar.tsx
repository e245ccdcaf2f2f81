// The one-line notice above every screen: an error stays until dismissed, an info notice is
// taken away by the book controller after a moment. `NoticeRegions` holds it in live regions that are
// there before any notice is, so that a screen reader hears each notice as it comes. `standing`: a
// failed save's notice that this one replaced while the changes are still not saved, shown as a
// second line under it.

import { useLayoutEffect, useRef, useState } from "react";
import { interfaceText } from "../text";
import { focusIsLost, focusQuietly } from "./modalFocus";
import { placeNotice } from "./noticePlace";
import { useLatest } from "./useLatest";

/** Hears the room (CSS pixels) the notice asks to be kept free at the window's foot; 0 gives it back. */
export type NoticeRoomHandler = (room: number) => void;

interface NoticeBarProps {
  message: string;
  kind?: "error" | "info";
  standing?: string;
  onDismiss: () => void;
  onRoom?: NoticeRoomHandler;
}

/**
 * Keeps the notice clear of the controls below it and inside the window (`placeNotice`): when it
 * shows or changes, when the window changes size and when the page under it changes (a picker
 * opens), at most once a frame. The room it asks for at the window's foot (`onRoom`) stays asked
 * while it shows, and is given back when it goes or changes.
 */
function useNoticePlace(message: string, standing: string | undefined, onRoom: NoticeRoomHandler | undefined) {
  const notice = useRef<HTMLDivElement>(null);
  const roomTo = useLatest(onRoom);
  useLayoutEffect(() => {
    const element = notice.current;
    if (!element) return;
    // Told to the handler of the latest drawing, the notice's going included.
    const askRoom = (room: number) => roomTo.current?.(room);
    const place = () => {
      const room = placeNotice(element);
      if (room > 0) askRoom(room);
    };
    place();
    let frame = 0;
    const later = () => {
      if (frame === 0) frame = requestAnimationFrame(() => {
        frame = 0;
        place();
      });
    };
    window.addEventListener("resize", later);
    // Text typed in a note changes the page's elements too, but moves no control.
    const inText = (record: MutationRecord) => record.target instanceof Element && record.target.closest("[contenteditable=true]") !== null;
    const pageChanges = new MutationObserver((records) => {
      if (!records.every(inText)) later();
    });
    pageChanges.observe(element.ownerDocument.body, { childList: true, subtree: true });
    return () => {
      cancelAnimationFrame(frame);
      window.removeEventListener("resize", later);
      pageChanges.disconnect();
      askRoom(0);
    };
  }, [message, standing, roomTo]);
  return notice;
}

export function NoticeBar({ message, kind = "error", standing, onDismiss, onRoom }: NoticeBarProps) {
  const isError = kind === "error";
  const notice = useNoticePlace(message, standing, onRoom);
  return (
    <div ref={notice} className={isError ? "notice" : "notice is-info"} role={isError ? "alert" : "status"}>
      <span className="notice-lines">
        <span className="notice-text">{message}</span>
        {standing !== undefined && <span className="notice-standing">{standing}</span>}
      </span>
      {isError && (
        <button type="button" className="notice-dismiss" aria-label={interfaceText.ui.files.dismiss} onClick={onDismiss}>
          ×
        </button>
      )}
    </div>
  );
}

export interface NoticeRegionsProps {
  notice: { text: string; kind: "error" | "info"; standing?: string } | null;
  onDismiss: () => void;
  /** Hears the room the notice asks for at the window's foot (see `NoticeBar`). */
  onRoom?: NoticeRoomHandler;
}

type ShownNotice = NoticeRegionsProps["notice"];

/** Whether `next` is `before` with its standing line gone (the same notice, not a new one). */
export function standingLineWent(before: ShownNotice, next: ShownNotice): boolean {
  return before !== null && next !== null && before.text === next.text && before.kind === next.kind && before.standing !== undefined && next.standing === undefined;
}

/**
 * A key for the notice shown: a new one for each notice, even with the text of the one before, so
 * that every notice comes into its live region as an element of its own (which a screen reader
 * announces; a text changed in place sends assistive technology nothing). A notice whose standing
 * line alone went keeps its key.
 */
function useNoticeKey(notice: ShownNotice): number {
  const [seen, setSeen] = useState({ notice, key: 0 });
  if (seen.notice === notice) return seen.key;
  const next = { notice, key: standingLineWent(seen.notice, notice) ? seen.key : seen.key + 1 };
  setSeen(next);
  return next.key;
}

/**
 * A notice takes no focus, so where the writer was when it came is where they are; its Dismiss,
 * once used, takes its own focus with it. The answer (to call in place of `onDismiss`) gives the
 * focus back to that place, when it is still there and the focus went nowhere else.
 */
function useFocusBackAfterDismiss(key: number, onDismiss: () => void): () => void {
  const writerAt = useRef<HTMLElement | null>(null);
  const dismissed = useRef(false);
  useLayoutEffect(() => {
    if (dismissed.current) {
      dismissed.current = false;
      if (focusIsLost()) focusQuietly(writerAt.current);
    }
    const active = document.activeElement;
    if (active instanceof HTMLElement && active !== document.body && !active.closest(".notice-live")) writerAt.current = active;
  }, [key]);
  return () => {
    dismissed.current = true;
    onDismiss();
  };
}

/** The notice, if any, inside one of two live regions that are always present: errors interrupt, info waits its turn. */
export function NoticeRegions({ notice, onDismiss, onRoom }: NoticeRegionsProps) {
  const key = useNoticeKey(notice);
  const dismiss = useFocusBackAfterDismiss(key, onDismiss);
  const shown = (kind: "error" | "info") =>
    notice?.kind === kind && <NoticeBar key={key} message={notice.text} kind={kind} standing={notice.standing} onDismiss={dismiss} onRoom={onRoom} />;
  return (
    <>
      <div className="notice-live" aria-live="assertive">
        {shown("error")}
      </div>
      <div className="notice-live" aria-live="polite">
        {shown("info")}
      </div>
    </>
  );
}
