// The Show Your Work dialog: the summary or the full record, then Make PDF. Shown by App when the
// menu's Show Your Work arrives while a notebook is open.

import { useEffect, useRef, useState } from "react";
import { useModalFocus } from "../widgets/modalFocus";
import { useEscapeToClose } from "../widgets/useEscapeToClose";
import { interfaceText } from "../text";

export interface ShowWorkDialogProps {
  /** Called with true for the full record, false for the summary. */
  onMake(full: boolean): void;
  onClose(): void;
}

export function ShowWorkDialog({ onMake, onClose }: ShowWorkDialogProps) {
  const texts = interfaceText.ui.workRecord.dialog;
  const [full, setFull] = useState(false);
  const summaryChoice = useRef<HTMLInputElement>(null);
  const dialog = useRef<HTMLDivElement>(null);
  useEscapeToClose(onClose);
  useModalFocus(dialog);

  useEffect(() => {
    summaryChoice.current?.focus();
  }, []);

  const choices = [
    { value: false, name: texts.summary, note: texts.summaryNote },
    { value: true, name: texts.full, note: texts.fullNote },
  ];

  return (
    <div className="dialog-scrim" onClick={onClose}>
      <div
        ref={dialog}
        className="feedback show-work paper"
        role="dialog"
        aria-modal="true"
        aria-labelledby="show-work-title"
        onClick={(event) => event.stopPropagation()}
      >
        <h2 id="show-work-title" className="eyebrow feedback-title">
          {texts.title}
        </h2>
        <p className="feedback-body show-work-body">{texts.body}</p>
        <fieldset className="show-work-choices">
          <legend className="show-work-legend">{texts.title}</legend>
          {choices.map((choice) => (
            <label key={String(choice.value)} className={`show-work-choice${full === choice.value ? " is-on" : ""}`}>
              <input
                ref={choice.value ? undefined : summaryChoice}
                type="radio"
                name="show-work"
                value={choice.value ? "full" : "summary"}
                checked={full === choice.value}
                onChange={() => setFull(choice.value)}
              />
              <span className="show-work-choice-text">
                <strong className="show-work-choice-name">{choice.name}</strong>
                <span className="show-work-choice-note">{choice.note}</span>
              </span>
            </label>
          ))}
        </fieldset>
        <div className="dialog-actions">
          <button type="button" className="button-quiet" onClick={onClose}>
            {texts.cancel}
          </button>
          <button type="button" className="button-primary feedback-open" onClick={() => onMake(full)}>
            {texts.make}
          </button>
        </div>
      </div>
    </div>
  );
}
