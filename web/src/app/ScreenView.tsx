// The screen switch: each screen id maps to the page it shows, built from one common set of
// props (the book, its edit functions, the screen flow, the notice line and the notebook flows).
// A screen's page comes in through its line in `SCREENS`.

import { lazy, Suspense, type ReactNode } from "react";
import { deleteCard, deleteNote, isRecord, localPrefs, newId, type BookDocument, type NoticeKind, type Playlist } from "../book";
import { moveShown, showsMoodPicture } from "../book/readable";
import { addCardWithNote, moveCard, updateNote } from "../book/notesEdits";
import { Board } from "../pages/Board";
import { CastPage } from "../pages/CastPage";
import { FocusWindow } from "../pages/FocusWindow";
import { MoodPage } from "../pages/MoodPage";
import { StoryPage } from "../pages/StoryPage";
import { editStory, openStoryStep } from "../book/story";
import { VowletScreen } from "../pages/VowletScreen";
import { WorldPage } from "../pages/WorldPage";
import { addCastMember, addMoodPictures, appendPlace, removeMoodPicture, updateCard, withPicture } from "../book/bookEdits";
import { NotebookCover } from "../start/NotebookCover";
import { BUILT_PAGES, PAGE_SCREENS, type ScreenId } from "./screens";
import { StartScreen } from "../start/StartScreen";
import type { NotebookFlows } from "./useNotebookFlows";
import type { ScreenFlow } from "./useScreenFlow";

/** A change of the book: a whole document, or a function of the current one. */
export type BookChange = BookDocument | ((current: BookDocument) => BookDocument);

export interface ScreenProps {
  /** The open book's document (with its pictures) as the pages can read it (see `readableBook`). */
  book: BookDocument;
  /** The open book's document as it is stored, with whatever the pages cannot read. */
  stored: BookDocument;
  /** Every edit of the book goes through here; each call is one change for the autosave. */
  editBook(change: BookChange): void;
  /** `editBook` with the current document's top-level fields overlaid by `fields`. */
  patchBook(fields: Partial<BookDocument>): void;
  /** The screen flow: the screen shown, where to go, what it remembers. */
  flow: ScreenFlow;
  /** Shows a notice on the interface's notice line. */
  say(text: string, kind?: NoticeKind): void;
  /** The start screen's data and the flows that make, open and close notebooks. */
  notebooks: NotebookFlows;
  /** Picture id → display URL of every picture of the book. */
  images: Readonly<Record<string, string>>;
}

/** What every inside page gets: its tabs lead to the page screens. */
const pageProps = ({ flow }: ScreenProps) => ({
  onTab: (page: number) => {
    const to = PAGE_SCREENS[page];
    if (to) flow.showScreen(to);
  },
  builtPages: BUILT_PAGES,
});

/** The stored playlist with the fields laid over it; one stored as anything but a record gives way. */
const editPlaylist = (stored: unknown, fields: Partial<Playlist>): Playlist =>
  isRecord(stored) ? ({ ...stored, ...fields } as Playlist) : { url: "", label: "", ...fields };

/** A picture stored in the book under a new picture id, which is returned at once. */
const storePicture = ({ editBook }: ScreenProps) => (dataUrl: string) => {
  const pictureId = newId();
  editBook((current) => withPicture(current, pictureId, dataUrl));
  return pictureId;
};

/** What the cast and world pages share: pictures, storing one, deleting a card. */
const cardProps = (props: ScreenProps) => ({
  ...pageProps(props),
  images: props.images,
  onAddImage: storePicture(props),
  onDelete: (id: string) => props.editBook((current) => deleteCard(current, id)),
});

// The notes page carries the notes editor; its code is loaded when the notes are first shown.
const NotesPage = lazy(() => import("../notes/NotesPage").then((module) => ({ default: module.NotesPage })));

const SCREENS: Record<ScreenId, (props: ScreenProps) => ReactNode> = {
  start: ({ notebooks }) => (
    <StartScreen
      key={notebooks.startFormKey}
      wipNumber={notebooks.nextWipNumber}
      initialAuthor={localPrefs.author}
      recent={notebooks.recent}
      onCreate={(title, author, style) => void notebooks.createNotebook(title, author, style)}
      onPickStyle={notebooks.setPreviewStyle}
      onOpenRecent={(path) => void notebooks.openNotebookAt(path)}
      onOpenFile={() => void notebooks.openNotebookFile()}
    />
  ),
  fresh: ({ book, patchBook, flow }) => (
    <NotebookCover
      wipNumber={book.wipNumber}
      title={book.workingTitle}
      author={book.author}
      opened={book.vowletScreenSeen}
      onRename={(workingTitle) => patchBook({ workingTitle })}
      onAuthor={(author) => patchBook({ author })}
      onWip={(wipNumber) => patchBook({ wipNumber })}
      onOpen={flow.openCover}
    />
  ),
  vowlet: ({ book, flow }) => (
    <VowletScreen current={book.vowlet} onSet={(vowlet) => flow.leaveVowlet({ vowlet })} onSkip={() => flow.leaveVowlet({})} />
  ),
  story: (props) => (
    <StoryPage
      {...pageProps(props)}
      story={props.book.story}
      step={openStoryStep(props.book.storyStep)}
      onChange={(patch) => props.editBook((current) => ({ ...current, story: editStory(current.story, patch) }))}
      onStep={(storyStep) => props.patchBook({ storyStep })}
      onDone={() => props.flow.showScreen("cast")}
    />
  ),
  cast: (props) => (
    <CastPage
      {...cardProps(props)}
      cast={props.book.cast}
      selectedId={props.book.selectedCastId}
      onSelect={(selectedCastId) => props.patchBook({ selectedCastId })}
      onAdd={() => props.editBook((current) => addCastMember(current)[0])}
      onChange={(id, fields) => props.editBook((current) => updateCard(current, "cast", id, fields))}
      onMove={(from, to) => props.editBook((current) => ({ ...current, cast: moveShown(current.cast, from, to) }))}
      onDone={() => props.flow.showScreen("world")}
    />
  ),
  world: (props) => (
    <WorldPage
      {...cardProps(props)}
      world={props.book.world}
      selectedId={props.book.selectedPlaceId}
      onSelect={(selectedPlaceId) => props.patchBook({ selectedPlaceId })}
      onAdd={() => props.editBook((current) => appendPlace(current)[0])}
      onChange={(id, fields) => props.editBook((current) => updateCard(current, "world", id, fields))}
      onMove={(from, to) => props.editBook((current) => ({ ...current, world: moveShown(current.world, from, to) }))}
      onDone={() => props.flow.showScreen("mood")}
    />
  ),
  mood: (props) => (
    <MoodPage
      {...pageProps(props)}
      focusLink={props.flow.focusLink}
      title={props.book.workingTitle}
      mood={props.book.mood}
      playlist={props.book.playlist}
      images={props.images}
      onAddPictures={(dataUrls) => props.editBook((current) => addMoodPictures(current, dataUrls))}
      onMove={(from, to) => props.editBook((current) => ({ ...current, mood: moveShown(current.mood, from, to, showsMoodPicture) }))}
      onDelete={(id) => props.editBook((current) => removeMoodPicture(current, id))}
      onPlaylist={(fields) => props.editBook((current) => ({ ...current, playlist: editPlaylist(current.playlist, fields) }))}
      onDone={() => props.flow.showScreen("notes")}
      say={props.say}
    />
  ),
  notes: (props) => (
    <Suspense fallback={null}>
      <NotesPage
        {...pageProps(props)}
        draft={props.book}
        images={props.images}
        onChangeNote={(id, fields) => props.editBook((current) => updateNote(current, id, fields))}
        onDeleteNote={(id) => props.editBook((current) => deleteNote(current, id))}
        onChangeCast={(id, fields) => props.editBook((current) => updateCard(current, "cast", id, fields))}
        onChangePlace={(id, fields) => props.editBook((current) => updateCard(current, "world", id, fields))}
        onChangeParagraph={(paragraph) => props.editBook((current) => ({ ...current, story: editStory(current.story, { paragraph }) }))}
        onAddImage={storePicture(props)}
        onAddCard={(kind) => {
          const [next, noteId] = addCardWithNote(props.stored, kind);
          props.editBook(next);
          return noteId;
        }}
        onMoveCard={(kind, from, to) => props.editBook((current) => moveCard(current, kind, from, to))}
        onDone={() => props.flow.showScreen("board")}
      />
    </Suspense>
  ),
  board: ({ book, images, editBook, patchBook, flow, say }) => (
    <Board
      draft={{ ...book, images }}
      onEditVowlet={() => {
        flow.setVowletReturn("board");
        flow.showScreen("vowlet");
      }}
      onRename={(workingTitle) => patchBook({ workingTitle })}
      onAuthor={(author) => patchBook({ author })}
      onStory={(step) => {
        if (step !== undefined) patchBook({ storyStep: step });
        flow.showScreen("story");
      }}
      onMood={flow.showMood}
      onCast={(id) => {
        if (id !== undefined) patchBook({ selectedCastId: id });
        flow.showScreen("cast");
      }}
      onWorld={(id) => {
        if (id !== undefined) patchBook({ selectedPlaceId: id });
        flow.showScreen("world");
      }}
      onAddPictures={(dataUrls) => editBook((current) => addMoodPictures(current, dataUrls))}
      onMoveMood={(from, to) => editBook((current) => ({ ...current, mood: moveShown(current.mood, from, to, showsMoodPicture) }))}
      onMoveCast={(from, to) => editBook((current) => ({ ...current, cast: moveShown(current.cast, from, to) }))}
      onMoveWorld={(from, to) => editBook((current) => ({ ...current, world: moveShown(current.world, from, to) }))}
      say={say}
    />
  ),
  focus: ({ book, images, patchBook, flow, say }) => (
    <FocusWindow
      draft={{ ...book, images }}
      say={say}
      onExpand={(target) => {
        if (target.to === "back") {
          flow.showScreen(flow.focusReturn);
        } else if (target.to === "cast") {
          patchBook({ selectedCastId: target.id });
          flow.showScreen("cast");
        } else {
          flow.showMood(target.link === true);
        }
      }}
    />
  ),
};

/** The page of the screen the flow shows. */
export function ScreenView(props: ScreenProps) {
  return SCREENS[props.flow.screen](props);
}
