// The dialog in which the user writes an own outline template (new, or one to edit) in a notes
// editor of its own, optionally starting from the book's outline. It asks before throwing
// changes away.

import { useEffect, useRef, useState, type KeyboardEvent as ReactKeyboardEvent } from "react";
import { createPortal } from "react-dom";
import type { Editor } from "@tiptap/core";
import { trimSpace } from "../book";
import { interfaceText } from "../text";
import { focusIsLost, focusQuietly, useModalFocus } from "../widgets/modalFocus";
import "../style_sheet/templates.css";
import { setNoteContent } from "./editor/noteHtml";
import { NotesEditor } from "./NotesEditor";
import { NotesToolbar } from "./NotesToolbar";
import type { OutlineTemplate, TemplateDraft } from "./outlineTemplates";
import { isEmptyHtml } from "./templates";

const NAME_MAX = 60;

interface TemplateEditorProps {
  editing: OutlineTemplate | null;
  outlineHtml: string;
  onSave: (draft: TemplateDraft) => void;
  onClose: () => void;
}

export function TemplateEditor({ editing, outlineHtml, onSave, onClose }: TemplateEditorProps) {
  const text = interfaceText.ui.notes.templateEditor;
  const [name, setName] = useState(editing?.name ?? "");
  const [html, setHtml] = useState(editing?.html ?? "");
  const [tried, setTried] = useState(false);
  const [asking, setAsking] = useState(false);
  const [editor, setEditor] = useState<Editor | null>(null);
  const nameInput = useRef<HTMLInputElement>(null);
  const keepEditing = useRef<HTMLButtonElement>(null);
  const dialog = useRef<HTMLDivElement>(null);
  useModalFocus(dialog);

  const changed = editing ? name !== editing.name || html !== editing.html : trimSpace(name) !== "" || !isEmptyHtml(html);
  const missing = trimSpace(name) === "";

  // What had the focus when the discard question came (null when nothing had), or undefined
  // while no question has come: going back to editing gives the focus back there.
  const askedFrom = useRef<HTMLElement | null | undefined>(undefined);
  const askToClose = () => {
    if (!changed) return onClose();
    askedFrom.current = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    setAsking(true);
  };

  useEffect(() => nameInput.current?.focus(), []);
  useEffect(() => {
    if (asking) {
      keepEditing.current?.focus();
      return;
    }
    if (askedFrom.current === undefined) return;
    if (focusIsLost() && !focusQuietly(askedFrom.current)) focusQuietly(nameInput.current);
    askedFrom.current = undefined;
  }, [asking]);

  const onKeyDown = (event: ReactKeyboardEvent) => {
    if (event.key !== "Escape" || event.defaultPrevented) return;
    event.preventDefault();
    if (asking) setAsking(false);
    else askToClose();
  };

  const save = () => {
    if (missing) {
      setTried(true);
      nameInput.current?.focus();
      return;
    }
    onSave({ id: editing?.id ?? null, name: trimSpace(name), html });
  };

  const startFromOutline = () => {
    if (!editor || editor.isDestroyed) return;
    setNoteContent(editor, outlineHtml);
    editor.commands.focus("end");
  };

  const showMissing = tried && missing;
  return createPortal(
    <div
      className="template-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) askToClose();
      }}
    >
      <div
        ref={dialog}
        className="template-editor paper"
        role="dialog"
        aria-modal="true"
        aria-labelledby="template-editor-title"
        data-paste-ignore=""
        onKeyDown={onKeyDown}
      >
        <div className="template-editor-head">
          <p className="eyebrow" id="template-editor-title">
            {editing ? text.editTitle : text.title}
          </p>
          <label className="template-editor-name">
            <span id="template-editor-name-label">{text.nameLabel}</span>
            <input
              ref={nameInput}
              aria-labelledby="template-editor-name-label"
              type="text"
              maxLength={NAME_MAX}
              placeholder={text.namePlaceholder}
              value={name}
              className={showMissing ? "is-missing" : undefined}
              aria-invalid={showMissing || undefined}
              aria-describedby={showMissing ? "template-name-missing" : undefined}
              onChange={(event) => setName(event.target.value)}
              onKeyDown={(event) => {
                if (event.key !== "Enter") return;
                event.preventDefault();
                editor?.commands.focus("end");
              }}
            />
          </label>
          {showMissing && (
            <p className="template-editor-error" id="template-name-missing" role="alert">
              {text.nameMissing}
            </p>
          )}
        </div>
        <NotesToolbar editor={editor}>
          <span className="notes-toolbar-gap" />
          {!isEmptyHtml(outlineHtml) && (
            <button type="button" className="template-editor-from" onClick={startFromOutline}>
              {text.fromOutline}
            </button>
          )}
        </NotesToolbar>
        <div className="template-editor-page">
          <NotesEditor
            html={editing?.html ?? ""}
            placeholder={text.placeholder}
            label={trimSpace(name) || text.title}
            onChange={setHtml}
            onReady={setEditor}
            onFocus={setEditor}
          />
        </div>
        <div className="template-editor-foot">
          {/* Each answer is a control of its own (a key per state), never one relabelled: the
              engine tells assistive technology nothing of a name changed in place. */}
          {asking ? (
            <>
              <p key="ask" className="template-editor-ask" id="template-editor-ask">
                {editing ? text.confirmDiscardEdit : text.confirmDiscard}
              </p>
              <button
                key="keep-editing"
                type="button"
                className="button-quiet"
                ref={keepEditing}
                aria-describedby="template-editor-ask"
                onClick={() => setAsking(false)}
              >
                {text.keepEditing}
              </button>
              <button key="discard-now" type="button" className="button-primary" aria-describedby="template-editor-ask" onClick={onClose}>
                {text.discard}
              </button>
            </>
          ) : (
            <>
              <button key="discard" type="button" className="button-quiet" onClick={askToClose}>
                {text.discard}
              </button>
              <p key="note" className="template-editor-note">
                {text.note}
              </p>
              <button key="save" type="button" className="button-primary" onClick={save}>
                {text.save}
              </button>
            </>
          )}
        </div>
      </div>
    </div>,
    document.body,
  );
}
