// The screen switch: each screen id maps to the page it shows, built from one common set of
// props (the book, its edit functions, the screen flow, the notice line and the notebook flows).
// A page comes in by replacing its line in `SCREENS`; the screens whose pages are not built yet
// show a placeholder with the way on along the screen flow.

import { lazy, Suspense, type ReactNode } from "react";
import { localPrefs, type BookDocument, type NoticeKind } from "../book";
import { interfaceText } from "../text";
import { NotebookCover } from "./NotebookCover";
import { PlaceholderScreen } from "./PlaceholderScreen";
import type { ScreenId } from "./screens";
import { StartScreen } from "./StartScreen";
import type { NotebookFlows } from "./useNotebookFlows";
import type { ScreenFlow } from "./useScreenFlow";

/** A change of the book: a whole document, or a function of the current one. */
export type BookChange = BookDocument | ((current: BookDocument) => BookDocument);

export interface ScreenProps {
  /** The open book's document (with its pictures). */
  book: BookDocument;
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
}

const text = interfaceText.ui;

/** The notes editor comes with the notes screen, so the start screen's script stays small. */
const NotesPlaceholderHost = lazy(() => import("../notes/NotesPlaceholderHost"));
const pageNames = text.insidePages.pageNames;

/** A placeholder's way on: a label and the screen it leads to. */
const next = ({ flow }: ScreenProps, label: string, to: ScreenId) => ({ label, go: () => flow.showScreen(to) });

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
  vowlet: ({ flow }) => (
    <PlaceholderScreen name="Vowlet" status={text.topBar.choosingVowlet} next={{ label: text.vowlet.skip, go: () => flow.leaveVowlet({}) }} />
  ),
  story: (props) => <PlaceholderScreen name={pageNames[0] ?? "Story"} withFocus next={next(props, text.story.toCast, "cast")} />,
  cast: (props) => <PlaceholderScreen name={pageNames[1] ?? "Cast"} withFocus next={next(props, text.cast.toWorld, "world")} />,
  world: (props) => <PlaceholderScreen name={pageNames[2] ?? "World"} withFocus next={next(props, text.world.next, "mood")} />,
  mood: (props) => <PlaceholderScreen name={pageNames[3] ?? "Mood"} withFocus next={next(props, text.mood.next, "notes")} />,
  notes: (props) => (
    <PlaceholderScreen name={pageNames[4] ?? "Notes"} withFocus next={next(props, text.mood.toBoard, "board")}>
      <Suspense fallback={null}>
        <NotesPlaceholderHost book={props.book} editBook={props.editBook} />
      </Suspense>
    </PlaceholderScreen>
  ),
  board: () => <PlaceholderScreen name={text.places.board} withFocus />,
  focus: (props) => <PlaceholderScreen name={text.places.focus} next={next(props, text.focusWindow.expand, props.flow.focusReturn)} />,
};

/** The page of the screen the flow shows. */
export function ScreenView(props: ScreenProps) {
  return SCREENS[props.flow.screen](props);
}
