// The one-line notice above every screen: an error stays until dismissed, an info notice is
// taken away by the book controller after a moment. `NoticeRegions` holds it in live regions that are
// there before any notice is, so that a screen reader hears each notice as it comes.

import { interfaceText } from "../text";

interface NoticeBarProps {
  message: string;
  kind?: "error" | "info";
  onDismiss: () => void;
}

export function NoticeBar({ message, kind = "error", onDismiss }: NoticeBarProps) {
  const isError = kind === "error";
  return (
    <div className={isError ? "notice" : "notice is-info"} role={isError ? "alert" : "status"}>
      <span className="notice-text">{message}</span>
      {isError && (
        <button type="button" className="notice-dismiss" aria-label={interfaceText.ui.files.dismiss} onClick={onDismiss}>
          ×
        </button>
      )}
    </div>
  );
}

export interface NoticeRegionsProps {
  notice: { text: string; kind: "error" | "info" } | null;
  onDismiss: () => void;
}

/** The notice, if any, inside one of two live regions that are always present: errors interrupt, info waits its turn. */
export function NoticeRegions({ notice, onDismiss }: NoticeRegionsProps) {
  const shown = (kind: "error" | "info") =>
    notice?.kind === kind && <NoticeBar message={notice.text} kind={kind} onDismiss={onDismiss} />;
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
