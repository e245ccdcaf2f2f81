// The "Your Cast" and "Your World" sections of the notes page: one toggle per cast member or
// place holding the card's photo and fields and the note's own editor. Fields edit the card,
// reordering the toggles reorders the cards, deleting a toggle deletes the card with its note.

import { useEffect, type ReactNode } from "react";
import { trimSpace, type BookDocument, type CastMember, type Note, type Place } from "../book";
import { useNotebookSession } from "../book/sessionContext";
import { interfaceText } from "../text";
import { localFrame } from "../widgets/fitScale";
import { CardPhoto } from "./CardPhoto";
import { CastNoteFields, PlaceNoteFields } from "./CardFieldLines";
import { NoteToggle } from "./NoteToggle";
import { cardNotesInOrder, type CardNoteKind } from "../book/notesModel";
import { ToggleReorder } from "./ToggleReorder";

/** The note the page wants shown (a card just added), and whether its name takes the focus. */
export interface BroughtIntoView {
  noteId: string;
  focusName: boolean;
}

interface CardNotesSectionProps {
  kind: CardNoteKind;
  draft: BookDocument;
  images: Readonly<Record<string, string>>;
  onChangeNote: (id: string, fields: Partial<Note>) => void;
  onDeleteNote: (id: string) => void;
  onChangeCard: (id: string, fields: Partial<CastMember & Place>) => void;
  onAddImage: (dataUrl: string) => string;
  onMoveCard: (kind: CardNoteKind, from: number, to: number) => void;
  bringIntoView: BroughtIntoView | null;
  /** The note's editor, set up as every note editor of the page. */
  renderEditor: (note: Note) => ReactNode;
}

export function CardNotesSection(props: CardNotesSectionProps) {
  const { kind, draft, images, onChangeNote, onDeleteNote, onChangeCard, onAddImage, onMoveCard, bringIntoView, renderEditor } = props;
  const text = interfaceText.ui.notes;
  const session = useNotebookSession();
  const cards: readonly (CastMember | Place)[] = kind === "character" ? draft.cast : draft.world;
  const notes = cardNotesInOrder(draft, kind);
  const cardOf = (note: Note) => cards.find((card) => card.id === note.linkedCardId);
  const movable = notes.filter((note) => cardOf(note) !== undefined);
  const question = kind === "character" ? text.menu.confirmDeletePerson : text.menu.confirmDeletePlace;

  const broughtId = bringIntoView?.noteId;
  useEffect(() => {
    if (!broughtId) return;
    const element = document.querySelector<HTMLElement>(`[data-note="${CSS.escape(broughtId)}"]`);
    const scroller = element?.closest<HTMLElement>(".notes-scroll");
    if (!element || !scroller) return;
    scroller.scrollTop += localFrame(scroller).y(element.getBoundingClientRect().top);
  }, [broughtId]);

  const move = (from: number, to: number) => {
    const index = (note: Note | undefined) => cards.findIndex((card) => card.id === note?.linkedCardId);
    const a = index(movable[from]);
    const b = index(movable[to]);
    if (a >= 0 && b >= 0) onMoveCard(kind, a, b);
  };

  const pickPhoto = async (card: CastMember | Place, file: File) => {
    const [dataUrl] = await session.importPictures([file]);
    if (dataUrl) onChangeCard(card.id, { image: onAddImage(dataUrl) });
  };

  return (
    <>
      <p className="notes-intro">{kind === "character" ? text.intro.characters : text.intro.setting}</p>
      <ToggleReorder ids={movable.map((note) => note.id)} onMove={move}>
        <div className="notes-children">
          {notes.map((note) => {
            const card = cardOf(note);
            const name = trimSpace(card ? String(card.name ?? "") : String(note.title ?? ""));
            const title = name || text.unnamed;
            const focusName = bringIntoView?.noteId === note.id && bringIntoView.focusName;
            const onChange = (fields: Record<string, string>) => card && onChangeCard(card.id, fields);
            return (
              <NoteToggle
                key={note.id}
                note={note}
                title={title}
                faded={name === ""}
                onToggle={() => onChangeNote(note.id, { open: !note.open })}
                onDelete={() => onDeleteNote(note.id)}
                confirmQuestion={{ text: question, yes: text.menu.yes, no: text.menu.no }}
              >
                {card && (
                  <div className="notes-card-top">
                    <CardPhoto
                      image={card.image ? (images[card.image] ?? null) : null}
                      wide={kind === "place"}
                      name={title}
                      onPick={(file) => pickPhoto(card, file)}
                    />
                    {kind === "character" ? (
                      <CastNoteFields member={card as CastMember} focusName={focusName} onChange={onChange} />
                    ) : (
                      <PlaceNoteFields place={card as Place} focusName={focusName} onChange={onChange} />
                    )}
                  </div>
                )}
                {renderEditor(note)}
              </NoteToggle>
            );
          })}
        </div>
      </ToggleReorder>
    </>
  );
}
