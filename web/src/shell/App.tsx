// The root of the interface: holds the one open book, decides which screen shows, carries the
// user from the start screen through the cover into the notebook, answers the host's menu
// events and runs the flows that create and open notebook files through the native dialogs.

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import {
  bookCommands,
  defaultBook,
  deleteCard,
  localPrefs,
  newId,
  reorder,
  useBookController,
  type BookDocument,
  type RecentBook,
  type Story,
} from "../book";
import { inNativeShell, listenUntilStopped, openDialog, revealItemInDir, saveDialog } from "../ipc";
import { useDisplayImages } from "../pictures/displayImages";
import { onPictureTrouble } from "../pictures/importPictures";
import { Board } from "../pages/Board";
import { CastPage } from "../pages/CastPage";
import { enterFocusWindow, leaveFocusWindow } from "../pages/focusMode";
import { FocusWindow } from "../pages/FocusWindow";
import { MoodPage } from "../pages/MoodPage";
import { StoryPage } from "../pages/StoryPage";
import { openStoryStep, syncStory } from "../pages/story";
import { VowletScreen } from "../pages/VowletScreen";
import { WorldPage } from "../pages/WorldPage";
import { applyNotebookStyle, DEFAULT_STYLE, setNotebookMenu } from "../style_sheet";
import { IS_WINDOWS, interfaceText } from "../text";
import { bookFileName, folderOf } from "./bookFileName";
import { FeedbackDialog } from "./FeedbackDialog";
import { NotebookCover } from "./NotebookCover";
import { NoticeBar } from "./NoticeBar";
import { PlaceholderScreen } from "./PlaceholderScreen";
import { PlacesContext, type Places } from "./PlacesContext";
import { addCastMember, addMoodPictures, appendPlace, removeMoodPicture, updateCard, withPicture } from "./bookEdits";
import {
  BUILT_PAGES,
  PAGE_SCREENS,
  bookFileFilters,
  currentPlace,
  isPageScreen,
  placesShown,
  windowsShortcut,
  type PageScreen,
  type ScreenId,
} from "./screens";
import { StartScreen } from "./StartScreen";

type DocumentChange = BookDocument | ((current: BookDocument) => BookDocument);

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
  const [focusLink, setFocusLink] = useState(false);
  const [feedbackOpen, setFeedbackOpen] = useState(false);

  const book = useBookController(document, setDocument);

  const editDocument = useCallback((change: DocumentChange) => {
    setDocument((current) => (typeof change === "function" ? change(current) : change));
  }, []);
  const patchDocument = useCallback(
    (fields: Partial<BookDocument>) => editDocument((current) => ({ ...current, ...fields })),
    [editDocument],
  );

  const showScreen = useCallback((id: ScreenId) => setScreen(id), []);
  const images = useDisplayImages(document.images);

  // A picture stored under a new picture id, which is returned at once.
  const storePicture = useCallback(
    (dataUrl: string) => {
      const pictureId = newId();
      editDocument((current) => withPicture(current, pictureId, dataUrl));
      return pictureId;
    },
    [editDocument],
  );

  const shownScreen = useRef(screen);
  shownScreen.current = screen;
  // The screen changes only once the window has become the focus panel; a failed step leaves
  // the screen as it was.
  const enterFocus = useCallback(async () => {
    const from = shownScreen.current;
    try {
      await enterFocusWindow();
    } catch {
      return;
    }
    setFocusReturn(from);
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

  const shownStyle = screen === "start" ? previewStyle : document.binderStyle;
  useEffect(() => {
    applyNotebookStyle(shownStyle);
  }, [shownStyle]);

  useEffect(() => {
    if (!inNativeShell()) return;
    setNotebookMenu(screen === "start" ? null : document.binderStyle).catch(() => undefined);
  }, [screen, document.binderStyle]);

  useEffect(() => {
    if (previousScreen.current === "focus" && screen !== "focus") leaveFocusWindow().catch(() => undefined);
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
      toFocus: () => void enterFocus(),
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

  const displayDraft = useMemo(() => ({ ...document, images }), [document, images]);
  const showMood = (link: boolean) => {
    setFocusLink(link);
    showScreen("mood");
  };

  const renderScreen = () => {
    const text = interfaceText.ui;
    const pageNames = text.insidePages.pageNames;
    const next = (label: string, to: ScreenId) => ({ label, go: () => showScreen(to) });
    const pageProps = {
      onTab: (page: number) => {
        setFocusLink(false);
        const to = PAGE_SCREENS[page];
        if (to) showScreen(to);
      },
      builtPages: BUILT_PAGES,
    };
    const cardHandlers = {
      images,
      onAddImage: storePicture,
      onDelete: (id: string) => editDocument((current) => deleteCard(current, id)),
    };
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
        return <VowletScreen current={document.vowlet} onSet={(vowlet) => leaveVowlet({ vowlet })} onSkip={() => leaveVowlet({})} />;
      case "story":
        return (
          <StoryPage
            {...pageProps}
            story={document.story}
            step={openStoryStep(document.storyStep)}
            onChange={(patch: Partial<Story>) => editDocument((current) => ({ ...current, story: syncStory(current.story, patch) }))}
            onStep={(storyStep) => patchDocument({ storyStep })}
            onDone={() => showScreen("cast")}
          />
        );
      case "cast":
        return (
          <CastPage
            {...pageProps}
            {...cardHandlers}
            cast={document.cast}
            selectedId={document.selectedCastId}
            onSelect={(selectedCastId) => patchDocument({ selectedCastId })}
            onAdd={() => editDocument((current) => addCastMember(current)[0])}
            onChange={(id, fields) => editDocument((current) => updateCard(current, "cast", id, fields))}
            onMove={(from, to) => editDocument((current) => ({ ...current, cast: reorder(current.cast, from, to) }))}
            onDone={() => showScreen("world")}
          />
        );
      case "world":
        return (
          <WorldPage
            {...pageProps}
            {...cardHandlers}
            world={document.world}
            selectedId={document.selectedPlaceId}
            onSelect={(selectedPlaceId) => patchDocument({ selectedPlaceId })}
            onAdd={() => editDocument((current) => appendPlace(current)[0])}
            onChange={(id, fields) => editDocument((current) => updateCard(current, "world", id, fields))}
            onMove={(from, to) => editDocument((current) => ({ ...current, world: reorder(current.world, from, to) }))}
            onDone={() => {
              setFocusLink(false);
              showScreen("mood");
            }}
          />
        );
      case "mood":
        return (
          <MoodPage
            {...pageProps}
            focusLink={focusLink}
            title={document.workingTitle}
            mood={document.mood}
            playlist={document.playlist}
            images={images}
            onAddPictures={(dataUrls) => editDocument((current) => addMoodPictures(current, dataUrls))}
            onMove={(from, to) => editDocument((current) => ({ ...current, mood: reorder(current.mood, from, to) }))}
            onDelete={(id) => editDocument((current) => removeMoodPicture(current, id))}
            onPlaylist={(fields) => editDocument((current) => ({ ...current, playlist: { ...current.playlist, ...fields } }))}
            onDone={() => showScreen("notes")}
          />
        );
      case "notes":
        return <PlaceholderScreen name={pageNames[4] ?? "Notes"} withFocus next={next(text.mood.toBoard, "board")} />;
      case "board":
        return (
          <Board
            draft={displayDraft}
            onEditVowlet={() => {
              setVowletReturn("board");
              showScreen("vowlet");
            }}
            onRename={(workingTitle) => patchDocument({ workingTitle })}
            onAuthor={(author) => patchDocument({ author })}
            onStory={(step) => {
              if (step !== undefined) patchDocument({ storyStep: step });
              showScreen("story");
            }}
            onMood={(link) => showMood(link)}
            onCast={(id) => {
              if (id !== undefined) patchDocument({ selectedCastId: id });
              showScreen("cast");
            }}
            onWorld={(id) => {
              if (id !== undefined) patchDocument({ selectedPlaceId: id });
              showScreen("world");
            }}
            onAddPictures={(dataUrls) => editDocument((current) => addMoodPictures(current, dataUrls))}
            onMoveMood={(from, to) => editDocument((current) => ({ ...current, mood: reorder(current.mood, from, to) }))}
            onMoveCast={(from, to) => editDocument((current) => ({ ...current, cast: reorder(current.cast, from, to) }))}
            onMoveWorld={(from, to) => editDocument((current) => ({ ...current, world: reorder(current.world, from, to) }))}
          />
        );
      case "focus":
        return (
          <FocusWindow
            draft={displayDraft}
            onExpand={(target) => {
              if (target.to === "back") {
                showScreen(focusReturn);
              } else if (target.to === "cast") {
                patchDocument({ selectedCastId: target.id });
                showScreen("cast");
              } else {
                showMood(target.link === true);
              }
            }}
          />
        );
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
