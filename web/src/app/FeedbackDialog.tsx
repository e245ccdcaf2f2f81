// The feedback dialog: the maker's address to copy, or a message started in the user's e-mail
// program (the host composes the mailto link and hands it to the system).

import { useEffect, useRef, useState } from "react";
import { sendFeedback } from "../ipc";
import { interfaceText } from "../text";
import { copyText } from "../widgets/copyText";
import { useModalFocus } from "../widgets/modalFocus";
import { useFocusCarried } from "../widgets/useFocusCarried";
import { useEscapeToClose } from "../widgets/useEscapeToClose";

const COPIED_MS = 2000;

export function FeedbackDialog({ onClose }: { onClose: () => void }) {
  const texts = interfaceText.ui.feedback;
  // Counts the copies: each one shows "Copied" for COPIED_MS from that copy on.
  const [copies, setCopies] = useState(0);
  const dialog = useRef<HTMLDivElement>(null);
  useEscapeToClose(onClose);
  useModalFocus(dialog);

  useEffect(() => {
    dialog.current?.focus();
  }, []);

  const [copied, setCopied] = useState(false);
  // "Copy address" and "Copied" are two controls, one drawn at a time (see useFocusCarried).
  const copyCarried = useFocusCarried<HTMLButtonElement>(copied);
  useEffect(() => {
    if (copies === 0) return;
    const timer = window.setTimeout(() => setCopied(false), COPIED_MS);
    return () => window.clearTimeout(timer);
  }, [copies]);

  // Neither rejects (a copy that fails answers false; a mail that fails leaves the dialog open),
  // so a click need not wait for them.
  const copy = async () => {
    if (!(await copyText(texts.address))) return;
    setCopied(true);
    setCopies((count) => count + 1);
  };

  const openMail = async () => {
    try {
      await sendFeedback(texts.address);
    } catch {
      return;
    }
    onClose();
  };

  return (
    <div className="dialog-scrim" onClick={onClose}>
      <div
        ref={dialog}
        className="feedback paper"
        role="dialog"
        aria-modal="true"
        aria-labelledby="feedback-title"
        tabIndex={-1}
        onClick={(event) => event.stopPropagation()}
      >
        <h2 id="feedback-title" className="eyebrow feedback-title">
          {texts.title}
        </h2>
        <p className="feedback-body">{texts.body}</p>
        <p className="feedback-address">{texts.address}</p>
        <div className="dialog-actions">
          <button key={copied ? "copied" : "copy"} type="button" className="button-quiet feedback-copy" onClick={() => void copy()} {...copyCarried}>
            {copied ? texts.copied : texts.copy}
          </button>
          <button type="button" className="button-primary feedback-open" onClick={() => void openMail()}>
            {texts.openMail}
          </button>
        </div>
        <button type="button" className="feedback-close" aria-label={texts.close} onClick={onClose}>
          ×
        </button>
      </div>
    </div>
  );
}
