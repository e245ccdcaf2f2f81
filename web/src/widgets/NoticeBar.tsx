// The one-line notice above every screen: an error stays until dismissed, an info notice is
// taken away by the book controller after a moment.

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
