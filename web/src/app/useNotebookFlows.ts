// The notebook flows: the start screen's data (recent notebooks, next WIP number, the previewed
// style), making a new notebook through the save dialog, opening one from a path or the open
// dialog, and closing the open one to go back to the start screen. Each of them leaves the open
// notebook only through `mayLeave` (the leave guard: save, and ask when that fails), with the
// screen held from its start (`useScreenHold`), and the flows that ask for a dialog run one at a
// time (`useOneAtATime`).

import { useCallback, useEffect, useState } from "react";
import { flushSync } from "react-dom";
import {
  bookCommands,
  defaultBook,
  localPrefs,
  type BookControllerApi,
  type BookDocument,
  type LeaveOptions,
  type RecentBook,
} from "../book";
import { openDialog, saveDialog } from "../ipc";
import { DEFAULT_STYLE } from "../style_sheet";
import { useOneAtATime } from "../widgets/oneAtATime";
import { bookFileName, folderOf } from "./bookFileName";
import { bookFileFilters, type ScreenId } from "./screens";
import type { ReleaseScreen } from "./useScreenHold";

/** What a leaving flow makes of the screen once it arrived (the state changes showing it), or null: it stays. */
type Arrival = (() => void) | null;

export interface NotebookFlows {
  recent: RecentBook[];
  nextWipNumber: number;
  /** Identity of the start screen: a new key builds its form anew. */
  startFormKey: number;
  /** The style shown while the start screen is up. */
  previewStyle: string;
  setPreviewStyle(style: string): void;
  /** Closes the notebook (saving first) and shows the start screen with a fresh form. */
  backToStart(): Promise<void>;
  /** Makes a notebook file through the save dialog and shows its cover. */
  createNotebook(title: string, author: string, style: string): Promise<void>;
  /** Opens the notebook at a path on its cover. */
  openNotebookAt(path: string): Promise<void>;
  /** The open dialog, then `openNotebookAt`. */
  openNotebookFile(): Promise<void>;
}

export function useNotebookFlows(
  controller: BookControllerApi,
  showScreen: (id: ScreenId) => void,
  mayLeave: () => Promise<LeaveOptions | null>,
  holdScreen: () => ReleaseScreen,
): NotebookFlows {
  const [recent, setRecent] = useState<RecentBook[]>([]);
  const [nextWipNumber, setNextWipNumber] = useState(1);
  const [startFormKey, setStartFormKey] = useState(0);
  const [previewStyle, setPreviewStyle] = useState<string>(DEFAULT_STYLE);

  const refreshStartData = useCallback(async () => {
    setRecent(await bookCommands.recent().catch(() => []));
    setNextWipNumber(await bookCommands.nextWipNumber().catch(() => 1));
  }, []);

  useEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect -- it sets state only after awaiting the host's answers, never within the effect
    void refreshStartData();
  }, [refreshStartData]);

  // The screen takes nothing from the start of the flow; its end shows where it arrived in the
  // same task as the screen is given back, or gives the focus back where the flow stays.
  const leaving = useCallback(
    async (flow: () => Promise<Arrival>) => {
      const release = holdScreen();
      let arrival: Arrival = null;
      try {
        arrival = await flow();
      } finally {
        release(arrival === null);
        if (arrival !== null) flushSync(arrival);
      }
    },
    [holdScreen],
  );

  // Closing saves first; a notebook whose last changes could not be saved stays open and shown,
  // with the error notice, unless the user chose to leave it without them.
  const backToStart = useCallback(
    () =>
      leaving(async () => {
        const leave = await mayLeave();
        if (leave === null || !(await controller.close(leave))) return null;
        // Another copy of the program may open the notebook from now on (outside the program: no host).
        await bookCommands.close().catch(() => undefined);
        await refreshStartData();
        return () => {
          setStartFormKey((key) => key + 1);
          setPreviewStyle(DEFAULT_STYLE);
          showScreen("start");
        };
      }),
    [leaving, controller, refreshStartData, showScreen, mayLeave],
  );

  const createNotebook = useOneAtATime((title: string, author: string, style: string) =>
    leaving(async () => {
      const fresh: BookDocument = { ...defaultBook(nextWipNumber), workingTitle: title, author, binderStyle: style };
      localPrefs.author = author;
      const leave = await mayLeave();
      if (leave === null) return null;
      const folder = localPrefs.lastDir ?? (await bookCommands.defaultDir().catch(() => ""));
      const name = bookFileName(title);
      // "" outside the program: the notebook is kept in the page, without a file.
      const path = await saveDialog({ defaultPath: folder ? `${folder}/${name}` : name, filters: bookFileFilters }).catch(() => null);
      if (path === null) return null;
      localPrefs.lastDir = folderOf(path);
      return (await controller.create(path, fresh, leave)) ? () => showScreen("fresh") : null;
    }),
  );

  const openLeaving = useCallback(
    async (path: string, leave: LeaveOptions): Promise<Arrival> => {
      if (await controller.openPath(path, leave)) return () => showScreen("fresh");
      await refreshStartData();
      return null;
    },
    [controller, refreshStartData, showScreen],
  );

  const openNotebookAt = useCallback(
    (path: string) =>
      leaving(async () => {
        const leave = await mayLeave();
        return leave === null ? null : openLeaving(path, leave);
      }),
    [leaving, mayLeave, openLeaving],
  );

  const openNotebookFile = useOneAtATime(() =>
    leaving(async () => {
      const leave = await mayLeave();
      if (leave === null) return null;
      const chosen = await openDialog({
        multiple: false,
        filters: bookFileFilters,
        defaultPath: localPrefs.lastDir ?? undefined,
      }).catch(() => null);
      return typeof chosen === "string" ? openLeaving(chosen, leave) : null;
    }),
  );

  return {
    recent,
    nextWipNumber,
    startFormKey,
    previewStyle,
    setPreviewStyle,
    backToStart,
    createNotebook,
    openNotebookAt,
    openNotebookFile,
  };
}
