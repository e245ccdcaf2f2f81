// The root of the interface: holds the one open book, decides which screen shows, carries the
// user from the start screen through the cover into the notebook, answers the host's menu
// events and runs the flows that create and open notebook files through the native dialogs.

import { lazy, Suspense, useCallback, useEffect, useMemo, useRef, useState } from "react";
import { bookCommands, deleteNote, defaultBook, localPrefs, newId, useBookController, type BookDocument, type RecentBook } from "../book";
import { addCardWithNote, moveCard, updateNote } from "../notes/notesEdits";
import { normalizeNotes } from "../notes/notesModel";
import { onTemplateStoreTrouble } from "../notes/outlineTemplates";
import { useDisplayImages } from "../pictures/displayImages";
import { inNativeShell, listenUntilStopped, openDialog, revealItemInDir, saveDialog } from "../ipc";
import { onPictureTrouble } from "../pictures/importPictures";
import { applyNotebookStyle, DEFAULT_STYLE, setNotebookMenu } from "../style_sheet";
import { IS_WINDOWS, interfaceText } from "../text";
import { bookFileName, folderOf } from "./bookFileName";
import { updateCard, withPicture } from "./bookEdits";
import { FeedbackDialog } from "./FeedbackDialog";
import { NotebookCover } from "./NotebookCover";
import { NoticeBar } from "./NoticeBar";
import { PlaceholderScreen } from "./PlaceholderScreen";
import { PlacesContext, type Places } from "./PlacesContext";
import { BUILT_PAGES, PAGE_SCREENS, bookFileFilters, currentPlace, isPageScreen, placesShown, windowsShortcut, type PageScreen, type ScreenId } from "./screens";
import { StartScreen } from "./StartScreen";

type DocumentChange = BookDocument | ((current: BookDocument) => BookDocument);

// The notes page carries the notes editor; it is loaded when first shown.
const NotesPage = lazy(() => import("../notes/NotesPage").then((module) => ({ default: module.NotesPage })));

export function App() {
  const [document, setDocument] = useState<BookDocument>(() => defaultBook(1));
  const [screen, setScreen] = useState<ScreenId>("start");
  const previousScreen = useRef<ScreenId>("start");
  const [recent, setRecent] = useState<RecentBook[]>([]);
  const [nextWipNumber, setNextWipNumber] = useState(1);
  const [startFormKey, setStartFormKey] = useState(0);
  const [previewStyle, setPreviewStyle] = useState<string>(DEFAULT_STYLE);
  const [vowletReturn, setVowletReturn] = useState<ScreenId>("story");
  const [lastPage, setLastPage] = useState<PageScreen>("story");
  const [focusReturn, setFocusReturn] = useState<ScreenId>("board");
  const [feedbackOpen, setFeedbackOpen] = useState(false);

  const book = useBookController(document, setDocument);

  const editDocument = useCallback((change: DocumentChange) => {
    setDocument((current) => (typeof change === "function" ? change(current) : change));
  }, []);
  const patchDocument = useCallback(
    (fields: Partial<BookDocument>) => editDocument((current) => ({ ...current, ...fields })),
    [editDocument],
  );

  // The latest document, for edits whose result the page needs at once.
  const latest = useRef(document);
  latest.current = document;
  const replaceDocument = useCallback((next: BookDocument) => {
    latest.current = next;
    setDocument(next);
  }, []);

  // The notes show with their notes in order: one per section and per card.
  const openNotes = useCallback(() => {
    const normal = normalizeNotes(latest.current);
    if (normal !== latest.current) replaceDocument(normal);
    setScreen("notes");
  }, [replaceDocument]);

  const showScreen = useCallback((id: ScreenId) => (id === "notes" ? openNotes() : setScreen(id)), [openNotes]);
  const images = useDisplayImages(document.images);

  const shownScreen = useRef(screen);
  shownScreen.current = screen;
  const enterFocus = useCallback(() => {
    setFocusReturn(shownScreen.current);
    setScreen("focus");
  }, []);

  const refreshStartData = useCallback(async () => {
    if (!inNativeShell()) return;
    setRecent(await bookCommands.recent().catch(() => []));
    setNextWipNumber(await bookCommands.nextWipNumber().catch(() => 1));
  }, []);

  // Closing saves first; a notebook whose last changes could not be saved stays open and shown,
  // with the error notice, rather than being left behind unsaved.
  const backToStart = useCallback(async () => {
    if (!(await book.close())) return;
    await refreshStartData();
    setStartFormKey((key) => key + 1);
    setPreviewStyle(DEFAULT_STYLE);
    setScreen("start");
  }, [book, refreshStartData]);

  const createNotebook = async (title: string, author: string, style: string) => {
    const fresh: BookDocument = { ...defaultBook(nextWipNumber), workingTitle: title, author, binderStyle: style };
    localPrefs.author = author;
    let path = "";
    if (inNativeShell()) {
      const folder = localPrefs.lastDir ?? (await bookCommands.defaultDir().catch(() => ""));
      const name = bookFileName(title);
      const chosen = await saveDialog({ defaultPath: folder ? `${folder}/${name}` : name, filters: bookFileFilters }).catch(
        () => null,
      );
      if (!chosen) return;
      path = chosen;
      localPrefs.lastDir = folderOf(path);
    }
    if (await book.create(path, fresh)) setScreen("fresh");
  };

  const openNotebookAt = useCallback(
    async (path: string) => {
      const opened = await book.openPath(path);
      if (opened) setScreen("fresh");
      else await refreshStartData();
    },
    [book, refreshStartData],
  );

  const openNotebookFile = useCallback(async () => {
    const chosen = await openDialog({
      multiple: false,
      filters: bookFileFilters,
      defaultPath: localPrefs.lastDir ?? undefined,
    }).catch(() => null);
    if (typeof chosen === "string") await openNotebookAt(chosen);
  }, [openNotebookAt]);

  const handleMenuCommand = (id: string) => {
    if (id === "new-notebook" || id === "your-notebooks") {
      void backToStart();
    } else if (id === "open-notebook") {
      void openNotebookFile();
    } else if (id === "save") {
      void book.saveNow();
    } else if (id === "send-feedback") {
      setFeedbackOpen(true);
    } else if (id.startsWith("look-")) {
      if (screen !== "start") editDocument((current) => ({ ...current, binderStyle: id.slice("look-".length) }));
    } else if (id === "show-your-work") {
      if (!book.path) book.say(interfaceText.ui.workRecord.noBook, "info");
    } else if (id === "show-in-finder") {
      if (book.path) revealItemInDir(book.path).catch(() => undefined);
    }
  };
  const menuCommand = useRef(handleMenuCommand);
  menuCommand.current = handleMenuCommand;

  // Standing effects.
  useEffect(() => {
    void refreshStartData();
  }, [refreshStartData]);

  const say = useRef(book.say);
  say.current = book.say;
  useEffect(() => onPictureTrouble(() => say.current(interfaceText.ui.files.pictureTrouble, "error")), []);
  useEffect(() => onTemplateStoreTrouble((message) => say.current(message, "error")), []);

  const shownStyle = screen === "start" ? previewStyle : document.binderStyle;
  useEffect(() => {
    applyNotebookStyle(shownStyle);
  }, [shownStyle]);

  useEffect(() => {
    if (!inNativeShell()) return;
    setNotebookMenu(screen === "start" ? null : document.binderStyle).catch(() => undefined);
  }, [screen, document.binderStyle]);

  useEffect(() => {
    previousScreen.current = screen;
    if (isPageScreen(screen)) setLastPage(screen);
  }, [screen]);

  useEffect(() => {
    if (!inNativeShell()) return;
    return listenUntilStopped<string>("menu", (id) => menuCommand.current(String(id)));
  }, []);

  useEffect(() => {
    if (!inNativeShell() || !IS_WINDOWS) return;
    const onKey = (event: KeyboardEvent) => {
      const id = windowsShortcut(event);
      if (id === null) return;
      event.preventDefault();
      if (!event.repeat) menuCommand.current(id);
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, []);

  const places = useMemo<Places>(
    () => ({
      show: placesShown(screen, document.vowletScreenSeen),
      current: currentPlace(screen),
      toNotebook: () => showScreen(screen === "board" ? "notes" : lastPage),
      toBoard: () => showScreen("board"),
      toFocus: enterFocus,
    }),
    [screen, document.vowletScreenSeen, lastPage, showScreen, enterFocus],
  );

  const openCover = () => {
    setVowletReturn("story");
    showScreen(document.vowletScreenSeen ? lastPage : "vowlet");
  };

  // The vowlet set or skipped: the screen it was entered for.
  const leaveVowlet = (fields: Partial<BookDocument>) => {
    patchDocument({ ...fields, vowletScreenSeen: true });
    showScreen(vowletReturn);
  };

  const renderScreen = () => {
    const text = interfaceText.ui;
    const pageNames = text.insidePages.pageNames;
    const next = (label: string, to: ScreenId) => ({ label, go: () => showScreen(to) });
    switch (screen) {
      case "start":
        return (
          <StartScreen
            key={startFormKey}
            wipNumber={nextWipNumber}
            initialAuthor={localPrefs.author}
            recent={recent}
            onCreate={(title, author, style) => void createNotebook(title, author, style)}
            onPickStyle={setPreviewStyle}
            onOpenRecent={(path) => void openNotebookAt(path)}
            onOpenFile={() => void openNotebookFile()}
          />
        );
      case "fresh":
        return (
          <NotebookCover
            wipNumber={document.wipNumber}
            title={document.workingTitle}
            author={document.author}
            opened={document.vowletScreenSeen}
            onRename={(workingTitle) => patchDocument({ workingTitle })}
            onAuthor={(author) => patchDocument({ author })}
            onWip={(wipNumber) => patchDocument({ wipNumber })}
            onOpen={openCover}
          />
        );
      case "vowlet":
        return (
          <PlaceholderScreen
            name="Vowlet"
            status={text.topBar.choosingVowlet}
            next={{ label: text.vowlet.skip, go: () => leaveVowlet({}) }}
          />
        );
      case "story":
        return <PlaceholderScreen name={pageNames[0] ?? "Story"} withFocus next={next(text.story.toCast, "cast")} />;
      case "cast":
        return <PlaceholderScreen name={pageNames[1] ?? "Cast"} withFocus next={next(text.cast.toWorld, "world")} />;
      case "world":
        return <PlaceholderScreen name={pageNames[2] ?? "World"} withFocus next={next(text.world.next, "mood")} />;
      case "mood":
        return <PlaceholderScreen name={pageNames[3] ?? "Mood"} withFocus next={next(text.mood.next, "notes")} />;
      case "notes":
        return (
          <Suspense fallback={null}>
            <NotesPage
              draft={document}
              images={images}
              onChangeNote={(id, fields) => editDocument((current) => updateNote(current, id, fields))}
              onDeleteNote={(id) => editDocument((current) => deleteNote(current, id))}
              onChangeCast={(id, fields) => editDocument((current) => updateCard(current, "cast", id, fields))}
              onChangePlace={(id, fields) => editDocument((current) => updateCard(current, "world", id, fields))}
              onChangeParagraph={(paragraph) => editDocument((current) => ({ ...current, story: { ...current.story, paragraph } }))}
              onAddImage={(dataUrl) => {
                const pictureId = newId();
                editDocument((current) => withPicture(current, pictureId, dataUrl));
                return pictureId;
              }}
              onAddCard={(kind) => {
                const [next, noteId] = addCardWithNote(latest.current, kind);
                replaceDocument(next);
                return noteId;
              }}
              onMoveCard={(kind, from, to) => editDocument((current) => moveCard(current, kind, from, to))}
              onTab={(page) => showScreen(PAGE_SCREENS[page] ?? "notes")}
              builtPages={BUILT_PAGES}
              onDone={() => showScreen("board")}
            />
          </Suspense>
        );
      case "board":
        return <PlaceholderScreen name={text.places.board} withFocus />;
      case "focus":
        return <PlaceholderScreen name={text.places.focus} next={next(text.focusWindow.expand, focusReturn)} />;
    }
  };

  return (
    <PlacesContext.Provider value={places}>
      {renderScreen()}
      {book.notice && <NoticeBar message={book.notice.text} kind={book.notice.kind} onDismiss={book.dismissNotice} />}
      {feedbackOpen && <FeedbackDialog onClose={() => setFeedbackOpen(false)} />}
    </PlacesContext.Provider>
  );
}
