// The question asked when the open notebook's last save failed and an action would leave it:
// the save's error, then stay (the default, and Escape) or leave without the unsaved changes.

import { useEffect, useRef } from "react";
import { fillTemplate, interfaceText } from "../text";
import { useModalFocus } from "../widgets/modalFocus";
import { useLatest } from "../widgets/useLatest";

export function LeaveDialog({ error, onAnswer }: { error: string; onAnswer: (leave: boolean) => void }) {
  const texts = interfaceText.ui.files;
  const stay = useRef<HTMLButtonElement>(null);
  const dialog = useRef<HTMLDivElement>(null);
  useModalFocus(dialog);
  const answerLatest = useLatest(onAnswer);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") answerLatest.current(false);
    };
    window.addEventListener("keydown", onKey);
    stay.current?.focus();
    return () => window.removeEventListener("keydown", onKey);
  }, [answerLatest]);

  return (
    <div className="dialog-scrim">
      <div ref={dialog} className="leave paper" role="alertdialog" aria-modal="true" aria-labelledby="leave-title" aria-describedby="leave-error leave-question">
        <h2 id="leave-title" className="eyebrow leave-title">
          {texts.leave.title}
        </h2>
        <p id="leave-error" className="leave-error">
          {fillTemplate(texts.saveFailed, { error })}
        </p>
        <p id="leave-question" className="leave-question">{texts.leave.question}</p>
        <div className="dialog-actions">
          <button type="button" className="button-quiet leave-go-on" aria-describedby="leave-error leave-question" onClick={() => onAnswer(true)}>
            {texts.leave.goOn}
          </button>
          <button ref={stay} type="button" className="button-primary leave-stay" aria-describedby="leave-error leave-question" onClick={() => onAnswer(false)}>
            {texts.leave.stay}
          </button>
        </div>
      </div>
    </div>
  );
}
