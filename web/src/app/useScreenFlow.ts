// The screen flow: which screen shows and what the flow remembers to get back (the last page of
// the notebook, the screen after the vowlet, the screen focus mode returns to), and the places
// the top bar offers. Every change of screen goes through here.

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { BookDocument } from "../book";
import { enterFocusWindow, leaveFocusWindow } from "../pages/focusMode";
import { normalizeNotes } from "../book/notesModel";
import type { Places } from "../widgets/PlacesContext";
import { currentPlace, isPageScreen, placesShown, type PageScreen, type ScreenId } from "./screens";
import { useLatest } from "../widgets/useLatest";

export interface ScreenFlow {
  screen: ScreenId;
  /** Shows a screen. */
  showScreen(id: ScreenId): void;
  /** The last notebook page shown in this run, across notebooks. */
  lastPage: PageScreen;
  /** The screen shown after the vowlet is set or skipped. */
  vowletReturn: ScreenId;
  setVowletReturn(id: ScreenId): void;
  /** The screen focus mode goes back to. */
  focusReturn: ScreenId;
  /** Focus mode, remembering the screen it was entered from, once the window is the panel. */
  enterFocus(): Promise<void>;
  /** Whether the mood page puts the caret into its playlist link field. */
  focusLink: boolean;
  /** The mood page, with the caret in the playlist link field when `link`. */
  showMood(link: boolean): void;
  /** The cover's open: the vowlet the first time, else the last page. */
  openCover(): void;
  /** The vowlet set or skipped (`fields` holds what was set): the screen it was entered for. */
  leaveVowlet(fields: Partial<BookDocument>): void;
  /** What the top bar's places show and do. */
  places: Places;
}

export function useScreenFlow(
  book: BookDocument,
  patchBook: (fields: Partial<BookDocument>) => void,
  editBook: (change: (current: BookDocument) => BookDocument) => void,
): ScreenFlow {
  const [screen, setShownScreen] = useState<ScreenId>("start");
  const [vowletReturn, setVowletReturn] = useState<ScreenId>("story");
  const [lastPage, setLastPage] = useState<PageScreen>("story");
  const [focusReturn, setFocusReturn] = useState<ScreenId>("board");

  const [focusLink, setFocusLink] = useState(false);

  // A notebook page shown is remembered as the last one.
  const setScreen = useCallback((id: ScreenId) => {
    setShownScreen(id);
    if (isPageScreen(id)) setLastPage(id);
  }, []);

  // Every other way to a screen leaves the link field alone. The notes show with their notes in
  // order (one per section and per card); a book whose notes are in order stays the same document,
  // so showing them is no change to save.
  const showScreen = useCallback(
    (id: ScreenId) => {
      if (id === "notes") editBook(normalizeNotes);
      setFocusLink(false);
      setScreen(id);
    },
    [editBook, setScreen],
  );
  const showMood = useCallback((link: boolean) => {
    setFocusLink(link);
    setScreen("mood");
  }, [setScreen]);

  const shownScreen = useLatest(screen);
  // The screen changes only once the window has become the focus panel; a failed step leaves the
  // screen as it was.
  const enterFocus = useCallback(async () => {
    const from = shownScreen.current;
    try {
      await enterFocusWindow();
    } catch {
      return;
    }
    setFocusReturn(from);
    setScreen("focus");
  }, [shownScreen, setScreen]);

  const previousScreen = useRef(screen);
  useEffect(() => {
    if (previousScreen.current === "focus" && screen !== "focus") leaveFocusWindow().catch(() => undefined);
    previousScreen.current = screen;
  }, [screen]);

  const seen = book.vowletScreenSeen;
  const openCover = useCallback(() => {
    setVowletReturn("story");
    showScreen(seen ? lastPage : "vowlet");
  }, [seen, lastPage, showScreen]);

  const leaveVowlet = useCallback(
    (fields: Partial<BookDocument>) => {
      patchBook({ ...fields, vowletScreenSeen: true });
      showScreen(vowletReturn);
    },
    [patchBook, showScreen, vowletReturn],
  );

  const places = useMemo<Places>(
    () => ({
      show: placesShown(screen, seen),
      current: currentPlace(screen),
      toNotebook: () => showScreen(screen === "board" ? "notes" : lastPage),
      toBoard: () => showScreen("board"),
      toFocus: () => void enterFocus(),
    }),
    [screen, seen, lastPage, showScreen, enterFocus],
  );

  return {
    screen,
    showScreen,
    lastPage,
    vowletReturn,
    setVowletReturn,
    focusReturn,
    enterFocus,
    focusLink,
    showMood,
    openCover,
    leaveVowlet,
    places,
  };
}
