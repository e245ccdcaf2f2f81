// The screen switch: each screen id maps to the page it shows, built from one common set of
// props (the book, its edit functions, the screen flow, the notice line and the notebook flows).
// A screen's page comes in through its line in `SCREENS`. The inside pages' handlers are made
// once (`pageEdits`), so a key typed on a page draws again only what its change reaches.

import { lazy, memo, Suspense, useMemo, type ReactNode } from "react";
import {
  deleteCard,
  type BookChange,
  deleteNote,
  isRecord,
  localPrefs,
  newId,
  type BookDocument,
  type Note,
  type NoticeKind,
  type Playlist,
  type Story,
} from "../book";
import type { CardNoteKind } from "../book/notesModel";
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
import { useLatest } from "../widgets/useLatest";

export interface ScreenProps {
  /** The open book's document (with its pictures) as the pages can read it (see `readableBook`). */
  book: BookDocument;
  /** The open book's document as it is stored, with whatever the pages cannot read. */
  stored: BookDocument;
  /**
   * Every edit of the book goes through here; each call is one change for the autosave. It edits
   * the notebook this screen is drawn for, and nothing once another notebook is shown.
   */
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
  /** The room (CSS pixels) the notice asks to be kept free at the window's foot; 0 when none. */
  noticeRoom: number;
}

/** The stored playlist with the fields laid over it; one stored as anything but a record gives way. */
const editPlaylist = (stored: unknown, fields: Partial<Playlist>): Playlist =>
  isRecord(stored) ? ({ ...stored, ...fields } as Playlist) : { url: "", label: "", ...fields };

/** The handlers of the inside pages. */
export type PageEdits = ReturnType<typeof pageEdits>;

/**
 * The inside pages' handlers, made once for the edit functions (see `ScreenView`): a page whose
 * part of the book did not change gets the same handlers and is not drawn again. `stored` gives
 * the stored document as last drawn, for the one handler that works on it directly.
 */
function pageEdits(
  { editBook, patchBook, showScreen }: Pick<ScreenProps, "editBook" | "patchBook"> & Pick<ScreenFlow, "showScreen">,
  stored: () => BookDocument,
) {
  // A picture stored in the book under a new picture id, which is returned at once.
  const onAddImage = (dataUrl: string) => {
    const pictureId = newId();
    editBook((current) => withPicture(current, pictureId, dataUrl));
    return pictureId;
  };
  const onDelete = (id: string) => editBook((current) => deleteCard(current, id));
  // What every inside page gets: its tabs lead to the page screens.
  const page = {
    onTab: (number: number) => {
      const to = PAGE_SCREENS[number];
      if (to) showScreen(to);
    },
    builtPages: BUILT_PAGES,
  };
  // The cast and world pages: the same edits on their own list and selection.
  const cardPage = <K extends "cast" | "world">(
    list: K,
    selection: "selectedCastId" | "selectedPlaceId",
    add: (doc: BookDocument) => [BookDocument, unknown],
    next: ScreenId,
  ) => ({
    ...page,
    onAddImage,
    onDelete,
    onSelect: (id: string) => patchBook({ [selection]: id }),
    onAdd: () => editBook((current) => add(current)[0]),
    onChange: (id: string, fields: Partial<BookDocument[K][number]>) => editBook((current) => updateCard(current, list, id, fields)),
    onMove: (from: number, to: number) =>
      editBook((current) => ({ ...current, [list]: moveShown<BookDocument[K][number]>(current[list], from, to) })),
    onDone: () => showScreen(next),
  });
  const cast = cardPage("cast", "selectedCastId", addCastMember, "world");
  const world = cardPage("world", "selectedPlaceId", appendPlace, "mood");
  return {
    page,
    story: {
      ...page,
      onChange: (patch: Partial<Story>) => editBook((current) => ({ ...current, story: editStory(current.story, patch) })),
      onStep: (storyStep: number) => patchBook({ storyStep }),
      onDone: () => showScreen("cast"),
    },
    cast,
    world,
    mood: {
      ...page,
      onAddPictures: (dataUrls: string[]) => editBook((current) => addMoodPictures(current, dataUrls)),
      onMove: (from: number, to: number) =>
        editBook((current) => ({ ...current, mood: moveShown(current.mood, from, to, showsMoodPicture) })),
      onDelete: (id: string) => editBook((current) => removeMoodPicture(current, id)),
      onPlaylist: (fields: Partial<Playlist>) => editBook((current) => ({ ...current, playlist: editPlaylist(current.playlist, fields) })),
      onDone: () => showScreen("notes"),
    },
    notes: {
      ...page,
      onChangeNote: (id: string, fields: Partial<Note>) => editBook((current) => updateNote(current, id, fields)),
      onDeleteNote: (id: string) => editBook((current) => deleteNote(current, id)),
      onChangeCast: cast.onChange,
      onChangePlace: world.onChange,
      onChangeParagraph: (paragraph: string) => editBook((current) => ({ ...current, story: editStory(current.story, { paragraph }) })),
      onAddImage,
      onAddCard: (kind: CardNoteKind) => {
        const [next, noteId] = addCardWithNote(stored(), kind);
        editBook(next);
        return noteId;
      },
      onMoveCard: (kind: CardNoteKind, from: number, to: number) => editBook((current) => moveCard(current, kind, from, to)),
      onDone: () => showScreen("board"),
    },
  };
}

// The inside pages, drawn again only when their props change: their part of the book, or the
// handlers, which are made once.
const ShownStoryPage = memo(StoryPage);
const ShownCastPage = memo(CastPage);
const ShownWorldPage = memo(WorldPage);
const ShownMoodPage = memo(MoodPage);

// The notes page carries the notes editor; its code is loaded when the notes are first shown.
const NotesPage = lazy(() => import("../notes/NotesPage").then((module) => ({ default: module.NotesPage })));

const SCREENS: Record<ScreenId, (props: ScreenProps, edits: PageEdits) => ReactNode> = {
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
  story: ({ book }, edits) => <ShownStoryPage {...edits.story} story={book.story} step={openStoryStep(book.storyStep)} />,
  cast: ({ book, images }, edits) => <ShownCastPage {...edits.cast} images={images} cast={book.cast} selectedId={book.selectedCastId} />,
  world: ({ book, images }, edits) => <ShownWorldPage {...edits.world} images={images} world={book.world} selectedId={book.selectedPlaceId} />,
  mood: ({ book, images, flow, say }, edits) => (
    <ShownMoodPage
      {...edits.mood}
      focusLink={flow.focusLink}
      title={book.workingTitle}
      mood={book.mood}
      playlist={book.playlist}
      images={images}
      say={say}
    />
  ),
  notes: ({ book, images }, edits) => (
    <Suspense fallback={null}>
      <NotesPage {...edits.notes} draft={book} images={images} />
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
  focus: ({ book, images, patchBook, flow, say, noticeRoom }) => (
    <FocusWindow
      draft={{ ...book, images }}
      say={say}
      noticeRoom={noticeRoom}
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
  const { editBook, patchBook } = props;
  const { showScreen } = props.flow;
  const stored = useLatest(props.stored);
  const edits = useMemo(() => pageEdits({ editBook, patchBook, showScreen }, () => stored.current), [editBook, patchBook, showScreen, stored]);
  return SCREENS[props.flow.screen](props, edits);
}
