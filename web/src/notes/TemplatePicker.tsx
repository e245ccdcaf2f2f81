// "Use a template": the pop-up of the outline section that lists the built-in outlines and the
// user's own templates, with their Edit and Delete buttons (Delete asks first).

import { useEffect, useRef, useState } from "react";
import { fillTemplate, interfaceText } from "../text";
import "../style_sheet/templates.css";
import { useOutlineTemplates, useOutlineTemplateStore, type OutlineTemplate } from "./outlineTemplates";
import { BUILT_IN_TEMPLATES } from "./templates";
import { useDismiss } from "../widgets/useDismiss";

interface TemplatePickerProps {
  outlineHasText: boolean;
  onPick: (html: string) => void;
  onEdit: (template: OutlineTemplate) => void;
}

export function TemplatePicker({ outlineHasText, onPick, onEdit }: TemplatePickerProps) {
  const text = interfaceText.ui.notes.outline;
  const outlineTemplates = useOutlineTemplateStore();
  const own = useOutlineTemplates();
  const [open, setOpen] = useState(false);
  const [asking, setAsking] = useState<string | null>(null);
  const container = useRef<HTMLDivElement>(null);

  const close = () => {
    setOpen(false);
    setAsking(null);
  };

  useDismiss(open, [container], close);

  const pick = (html: string) => {
    close();
    onPick(html);
  };

  return (
    <div className="templates-menu" ref={container}>
      <button
        type="button"
        className="button-quiet notes-head-button"
        aria-expanded={open}
        onClick={() => (open ? close() : setOpen(true))}
      >
        {text.useTemplate} <span aria-hidden="true">▾</span>
      </button>
      {open && (
        <div className="templates-popup">
          {outlineHasText && <p className="templates-note">{text.addsBelow}</p>}
          {BUILT_IN_TEMPLATES.map((template) => (
            <button key={template.name} type="button" className="templates-item" onClick={() => pick(template.html)}>
              <span>{template.name}</span>
              <span className="templates-count">{template.count}</span>
            </button>
          ))}
          {own.length > 0 && <p className="eyebrow templates-yours">{text.yours}</p>}
          {own.map((template) =>
            asking === template.id ? (
              <DeleteQuestion
                key={template.id}
                question={fillTemplate(text.confirmDelete, { name: template.name })}
                onNo={() => setAsking(null)}
                onYes={() => {
                  outlineTemplates.remove(template.id);
                  setAsking(null);
                }}
              />
            ) : (
              <div key={template.id} className="templates-row">
                <button type="button" className="templates-item" onClick={() => pick(template.html)}>
                  <span>{template.name}</span>
                </button>
                <button
                  type="button"
                  className="templates-small"
                  aria-label={fillTemplate(text.editLabel, { name: template.name })}
                  onClick={() => {
                    close();
                    onEdit(template);
                  }}
                >
                  {text.edit}
                </button>
                <button
                  type="button"
                  className="templates-small is-danger"
                  aria-label={fillTemplate(text.deleteLabel, { name: template.name })}
                  onClick={() => setAsking(template.id)}
                >
                  {text.delete}
                </button>
              </div>
            ),
          )}
        </div>
      )}
    </div>
  );
}

function DeleteQuestion({ question, onNo, onYes }: { question: string; onNo: () => void; onYes: () => void }) {
  const text = interfaceText.ui.notes.outline;
  const no = useRef<HTMLButtonElement>(null);
  useEffect(() => no.current?.focus(), []);
  return (
    <div className="templates-ask" role="alertdialog" aria-label={question}>
      <span>{question}</span>
      <button type="button" className="templates-small" ref={no} onClick={onNo}>
        {text.no}
      </button>
      <button type="button" className="templates-small is-danger" onClick={onYes}>
        {text.yes}
      </button>
    </div>
  );
}
