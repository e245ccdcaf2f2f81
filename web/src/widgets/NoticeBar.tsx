// The one-line notice above every screen: an error stays until dismissed, an info notice is
// taken away by the book controller after a moment. `NoticeRegions` holds it in live regions that are
// there before any notice is, so that a screen reader hears each notice as it comes. `standing`: a
// failed save's notice that this one replaced while the changes are still not saved, shown as a
// second line under it.

import { useLayoutEffect, useRef } from "react";
import { interfaceText } from "../text";
import { placeNotice, releaseNoticeRoom } from "./noticePlace";

interface NoticeBarProps {
  message: string;
  kind?: "error" | "info";
  standing?: string;
  onDismiss: () => void;
}

/**
 * Keeps the notice clear of the controls below it and inside the window (`placeNotice`): when it
 * shows or changes, when the window changes size and when the page under it changes (a picker
 * opens), at most once a frame. The room it asked for at the window's foot is given back when it
 * goes or changes.
 */
function useNoticePlace(message: string, standing: string | undefined) {
  const notice = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const element = notice.current;
    if (!element) return;
    placeNotice(element);
    let frame = 0;
    const later = () => {
      if (frame === 0) frame = requestAnimationFrame(() => {
        frame = 0;
        placeNotice(element);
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
      releaseNoticeRoom(element);
    };
  }, [message, standing]);
  return notice;
}

export function NoticeBar({ message, kind = "error", standing, onDismiss }: NoticeBarProps) {
  const isError = kind === "error";
  const notice = useNoticePlace(message, standing);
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
}

/** The notice, if any, inside one of two live regions that are always present: errors interrupt, info waits its turn. */
export function NoticeRegions({ notice, onDismiss }: NoticeRegionsProps) {
  const shown = (kind: "error" | "info") =>
    notice?.kind === kind && <NoticeBar message={notice.text} kind={kind} standing={notice.standing} onDismiss={onDismiss} />;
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
