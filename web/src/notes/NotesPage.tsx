// The notes: page 5 of the notebook, one sheet with the six sections on the left (Synopsis,
// Outline, Your Cast, Your World, Open questions, Thoughts) and the chosen section on the right.
// Every note is edited in its own notes editor; the formatting bar acts on the editor that last
// had the focus. Every edit goes straight to the App through the handlers.

import { useCallback, useEffect, useRef, useState } from "react";
import type { Editor } from "@tiptap/core";
import { nowIso, type BookDocument, type CastMember, type Note, type Place } from "../book";
import { TYPING_PAUSE_MS } from "../book/heldEdits";
import { useNotebookSession } from "../book/sessionContext";
import { InsidePages } from "../widgets/InsidePages";
import { focusIsLost, focusQuietly } from "../widgets/modalFocus";
import { fillTemplate, interfaceText } from "../text";
import "../style_sheet/notes_pages.css";
import { CardNotesSection, type BroughtIntoView } from "./CardNotesSection";
import { NotesEditor } from "./NotesEditor";
import { NotesToolbar } from "./NotesToolbar";
import { addEntry, addTemplate } from "./notesPageActions";
import { entryDate, NOTE_SECTIONS, shortDate, toggleHtml, type CardNoteKind, type SectionKind } from "../book/notesModel";
import { useLastNotesSection } from "./lastNotesSection";
import { useOutlineTemplateStore, type OutlineTemplate, type TemplateDraft } from "./outlineTemplates";
import { StoryParagraphLine } from "./StoryParagraphLine";
import { TemplateEditor } from "./TemplateEditor";
import { TemplatePicker } from "./TemplatePicker";
import { isEmptyHtml } from "./templates";

/**
 * How long typing in a note pauses before the note is written into the book: a long note's HTML
 * is not written again at every key (every save writes it first: nothing typed is left out).
 */
export const NOTE_SETTLE_MS = TYPING_PAUSE_MS;

/** How long the line that confirms a saved template shows. */
export const SAVED_LINE_MS = 5000;

export interface NotesPageProps {
  draft: BookDocument;
  images: Readonly<Record<string, string>>;
  onChangeNote: (id: string, fields: Partial<Note>) => void;
  onDeleteNote: (id: string) => void;
  onChangeCast: (id: string, fields: Partial<CastMember>) => void;
  onChangePlace: (id: string, fields: Partial<Place>) => void;
  onChangeParagraph: (text: string) => void;
  onAddImage: (dataUrl: string) => string;
  onAddCard: (kind: CardNoteKind) => string;
  onMoveCard: (kind: CardNoteKind, from: number, to: number) => void;
  onTab: (page: number) => void;
  builtPages: readonly number[];
  onDone: () => void;
}

/** A section's action in its head: a quiet button, its label after a plus. */
function HeadButton({ label, onClick }: { label: string; onClick: () => void }) {
  return (
    <button type="button" className="button-quiet notes-head-button" onClick={onClick}>
      + {label}
    </button>
  );
}

export function NotesPage(props: NotesPageProps) {
  const { draft, images, onChangeNote, onDeleteNote, onChangeCast, onChangePlace, onChangeParagraph, onAddImage, onAddCard, onMoveCard } =
    props;
  const text = interfaceText.ui.notes;
  const lastNotesSection = useLastNotesSection();
  const outlineTemplates = useOutlineTemplateStore();
  const { held } = useNotebookSession();
  const [section, setSection] = useState<SectionKind>(lastNotesSection.get);
  const [toolbarEditor, setToolbarEditor] = useState<Editor | null>(null);
  const [broughtIntoView, setBroughtIntoView] = useState<BroughtIntoView | null>(null);
  const [templateEditor, setTemplateEditor] = useState<{ editing: OutlineTemplate | null } | null>(null);
  const [savedName, setSavedName] = useState<string | null>(null);
  const savedTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const editors = useRef(new Map<string, Editor>());
  const scroll = useRef<HTMLDivElement>(null);

  useEffect(() => () => clearTimeout(savedTimer.current), []);

  const noteOf = (kind: SectionKind) => draft.notes.find((note) => note.kind === kind);

  // The spread is drawn anew for each section: a focus lost with the old one (the link pressed
  // from the keyboard, the editor written in) goes to the link of the section now shown.
  const pagesNav = useRef<HTMLElement>(null);
  const sectionChosen = useRef(false);
  useEffect(() => {
    if (!sectionChosen.current) return;
    sectionChosen.current = false;
    if (focusIsLost()) focusQuietly(pagesNav.current?.querySelector<HTMLElement>("[aria-current=page]"));
  }, [section]);

  const choose = (kind: SectionKind) => {
    if (kind === section) return;
    sectionChosen.current = true;
    lastNotesSection.set(kind);
    setSection(kind);
    setBroughtIntoView(null);
    setToolbarEditor(null);
    editors.current.clear();
  };

  const onReady = useCallback((id: string, editor: Editor) => {
    editors.current.set(id, editor);
    setToolbarEditor((current) => (current && !current.isDestroyed ? current : editor));
  }, []);

  const renderEditor = (note: Note, kind: string = note.kind) => {
    const placeholders: Readonly<Record<string, string>> = text.placeholders;
    return (
      <NotesEditor
        key={note.id}
        html={typeof note.body === "string" ? note.body : ""}
        placeholder={placeholders[kind]}
        label={typeof note.title === "string" ? note.title : ""}
        onChange={(html) => onChangeNote(note.id, { body: html, updatedAt: nowIso() })}
        settleMs={NOTE_SETTLE_MS}
        onFocus={setToolbarEditor}
        onReady={(editor) => onReady(note.id, editor)}
      />
    );
  };

  const editorOf = (kind: SectionKind) => {
    const note = noteOf(kind);
    const editor = note ? editors.current.get(note.id) : undefined;
    return editor && !editor.isDestroyed ? editor : null;
  };

  const addCard = (kind: CardNoteKind) => setBroughtIntoView({ noteId: onAddCard(kind), focusName: true });

  const newEntry = () => {
    const editor = editorOf("thoughts");
    if (!editor) return;
    addEntry(editor, toggleHtml(entryDate()));
    // What a button does is no typing: it is written into the book at once.
    held.writeAll();
    if (scroll.current) scroll.current.scrollTop = 0;
  };

  const saveTemplate = (draftTemplate: TemplateDraft) => {
    const { template, written } = outlineTemplates.save(draftTemplate);
    setTemplateEditor(null);
    clearTimeout(savedTimer.current);
    if (!written) {
      setSavedName(null);
      return;
    }
    setSavedName(template.name);
    savedTimer.current = setTimeout(() => setSavedName(null), SAVED_LINE_MS);
  };

  const outlineBody = typeof noteOf("outline")?.body === "string" ? (noteOf("outline")!.body as string) : "";
  const actions = (): React.ReactNode => {
    switch (section) {
      case "outline":
        return (
          <>
            <TemplatePicker
              outlineHasText={!isEmptyHtml(outlineBody)}
              onPick={(html) => {
                const editor = editorOf("outline");
                if (!editor) return;
                addTemplate(editor, html);
                held.writeAll();
              }}
              onEdit={(template) => setTemplateEditor({ editing: template })}
            />
            <HeadButton label={text.outline.createTemplate} onClick={() => setTemplateEditor({ editing: null })} />
          </>
        );
      case "characters":
        return <HeadButton label={text.addPerson} onClick={() => addCard("character")} />;
      case "setting":
        return <HeadButton label={text.addPlace} onClick={() => addCard("place")} />;
      case "thoughts":
        return <HeadButton label={fillTemplate(text.newEntry, { date: shortDate() })} onClick={newEntry} />;
      default:
        return null;
    }
  };

  const content = () => {
    if (section === "characters" || section === "setting") {
      const kind: CardNoteKind = section === "characters" ? "character" : "place";
      return (
        <CardNotesSection
          kind={kind}
          draft={draft}
          images={images}
          onChangeNote={onChangeNote}
          onDeleteNote={onDeleteNote}
          onChangeCard={kind === "character" ? onChangeCast : onChangePlace}
          onAddImage={onAddImage}
          onMoveCard={onMoveCard}
          bringIntoView={broughtIntoView}
          renderEditor={(note) => renderEditor(note, kind)}
        />
      );
    }
    const note = noteOf(section);
    if (!note) return null;
    return (
      <>
        {section === "synopsis" && <StoryParagraphLine paragraph={String(draft.story?.paragraph ?? "")} onChange={onChangeParagraph} />}
        {section === "outline" && savedName !== null && (
          <p className="notes-saved" role="status">
            {fillTemplate(text.outline.saved, { name: savedName })}
          </p>
        )}
        {renderEditor(note)}
      </>
    );
  };

  const shownActions = actions();
  const pageNames = interfaceText.ui.insidePages.pageNames;
  return (
    <InsidePages
      page={5}
      onTab={props.onTab}
      builtPages={props.builtPages}
      className="notes-screen"
      back={{ label: pageNames[3] ?? "", onClick: () => props.onTab(4) }}
      next={{ label: interfaceText.ui.mood.toBoard, onClick: props.onDone }}
      sheet={
        <>
          <NotesToolbar editor={toolbarEditor} />
          <div className="notes-spread" key={section}>
            <nav className="notes-pages" aria-label={text.pagesLabel} ref={pagesNav}>
              <p className="eyebrow">{text.pagesEyebrow}</p>
              {NOTE_SECTIONS.map((kind) => (
                <button
                  key={kind}
                  type="button"
                  className={`notes-page-link${kind === section ? " is-current" : ""}`}
                  aria-current={kind === section ? "page" : undefined}
                  onClick={() => choose(kind)}
                >
                  {text.sections[kind]}
                </button>
              ))}
            </nav>
            <div className="notes-fold" aria-hidden="true" />
            <div className="notes-scroll" ref={scroll}>
              <div className="notes-page-head">
                <h1 className="notes-page-title">{text.sections[section]}</h1>
                {shownActions && <div className="notes-page-actions">{shownActions}</div>}
              </div>
              {content()}
            </div>
          </div>
          {templateEditor && (
            <TemplateEditor
              editing={templateEditor.editing}
              outlineHtml={outlineBody}
              onSave={saveTemplate}
              onClose={() => setTemplateEditor(null)}
            />
          )}
        </>
      }
    />
  );
}
