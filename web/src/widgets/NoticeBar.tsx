// The one-line notice above every screen: an error stays until dismissed, an info notice is
// taken away by the book controller after a moment. `NoticeRegions` holds it in live regions that are
// there before any notice is, so that a screen reader hears each notice as it comes. `standing`: a
// failed save's notice that this one replaced while the changes are still not saved, shown as a
// second line under it.

import { interfaceText } from "../text";

interface NoticeBarProps {
  message: string;
  kind?: "error" | "info";
  standing?: string;
  onDismiss: () => void;
}

export function NoticeBar({ message, kind = "error", standing, onDismiss }: NoticeBarProps) {
  const isError = kind === "error";
  return (
    <div className={isError ? "notice" : "notice is-info"} role={isError ? "alert" : "status"}>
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
