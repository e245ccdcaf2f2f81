// The root of the interface: holds the one open book and composes the rest. The screen flow
// (`useScreenFlow`) decides which screen shows, `ScreenView` builds its page, the notebook flows
// (`useNotebookFlows`) create, open and close notebook files, and the menu dispatch (`menuAction`)
// turns the host's menu events into the actions carried out here; every way out of the open
// notebook passes the leave guard (`useLeaveGuard`). What the page keeps for the run and for the
// notebook shown reaches the screens through `PageOwners`.

import { useCallback, useEffect, useMemo, useState } from "react";
import { defaultBook, failureText, useBookController, type BookChange, type BookDocument } from "../book";
import { readableBook } from "../book/readable";
import { revealItemInDir, takeRestartMark } from "../ipc";
import { useDisplayImages } from "../pictures/displayImages";
import { interfaceText } from "../text";
import { makeRecordOfWork, prepareRecordOfWork } from "../workRecord/makeRecordOfWork";
import { ShowWorkDialog } from "../workRecord/ShowWorkDialog";
import { FeedbackDialog } from "./FeedbackDialog";
import { LeaveDialog } from "./LeaveDialog";
import { menuAction, type MenuAction } from "./menu";
import { PageOwners, useProgramOwners } from "./pageOwners";
import { NoticeRegions } from "../widgets/NoticeBar";
import { PlacesContext } from "../widgets/PlacesContext";
import { ScreenBoundary } from "./ScreenBoundary";
import { TooltipLayer } from "../widgets/TooltipLayer";
import { ScreenView, type ScreenProps } from "./ScreenView";
import { useLeaveGuard } from "./useLeaveGuard";
import { useMenuEvents } from "./useMenuEvents";
import { useNotebookFlows } from "./useNotebookFlows";
import { useScreenFlow } from "./useScreenFlow";
import { useScreenHold } from "./useScreenHold";
import { shownScreenStart, useScreenStart } from "./useScreenStart";
import { useShownStyle } from "./useShownStyle";
import { useLatest } from "../widgets/useLatest";
import { useOneAtATime } from "../widgets/oneAtATime";

const firstBook = () => defaultBook(1);

export function App() {
  const [feedbackOpen, setFeedbackOpen] = useState(false);
  const [showWorkOpen, setShowWorkOpen] = useState(false);
  const program = useProgramOwners();
  const controller = useBookController(firstBook);
  const { book, notebook, session, edit } = controller;
  const say = useLatest(controller.say);

  // Every edit belongs to the notebook shown when what makes it was drawn: the screen below is
  // drawn anew for each notebook (its key), so nothing drawn for one notebook can edit another.
  const editBook = useCallback((change: BookChange) => edit(notebook, change), [edit, notebook]);
  const patchBook = useCallback(
    (fields: Partial<BookDocument>) => editBook((current) => ({ ...current, ...fields })),
    [editBook],
  );

  const flow = useScreenFlow(book, patchBook, editBook);
  const { place: screenPlace, hold: holdScreen } = useScreenHold();
  const leaveGuard = useLeaveGuard(controller, holdScreen);
  const notebooks = useNotebookFlows(controller, flow.showScreen, leaveGuard.mayLeave, holdScreen);
  useShownStyle(flow.screen, notebooks.previewStyle, book.binderStyle);
  useScreenStart(flow.screen);

  useEffect(() => program.outlineTemplates.onTrouble((message) => say.current(message, "error")), [program, say]);
  useEffect(() => {
    if (takeRestartMark()) say.current(interfaceText.ui.files.restarted, "error");
  }, [say]);

  const perform = (action: MenuAction) => {
    switch (action.kind) {
      case "back-to-start":
        return void notebooks.backToStart();
      case "open-file":
        return void notebooks.openNotebookFile();
      case "save":
        return void controller.saveNow();
      case "feedback":
        return setFeedbackOpen(true);
      case "style":
        return editBook((current) => ({ ...current, binderStyle: action.style }));
      case "show-your-work":
        prepareRecordOfWork();
        return setShowWorkOpen(true);
      case "reveal":
        if (controller.path) revealItemInDir(controller.path).catch(() => undefined);
        return;
      case "notice":
        return controller.say(action.text, "info");
    }
  };
  useMenuEvents((id) => {
    const action = menuAction(id, { screen: flow.screen, bookOpen: controller.path !== null });
    if (action) perform(action);
  });

  // A screen that fails to draw: the notebook's cover while a notebook is open (the start screen
  // when the cover itself failed), else the start screen; the book stays open as it was.
  const screenFailed = (error: unknown) => {
    say.current(failureText(interfaceText.ui.files.screenFailed, error), "error");
    flow.showScreen(controller.path !== null && flow.screen !== "fresh" ? "fresh" : "start");
  };

  // One Record of Work at a time: its save dialog is asked for once.
  const makeRecord = useOneAtATime((full: boolean) =>
    makeRecordOfWork(full, {
      path: controller.path,
      book,
      closeDialog: () => setShowWorkOpen(false),
      flush: controller.flush,
      say: controller.say,
      focusInstead: shownScreenStart,
    }),
  );

  const images = useDisplayImages(book.images);
  const shown = useMemo(() => readableBook(book), [book]);
  // The room the notice asks for at the window's foot, which the focus window makes.
  const [noticeRoom, setNoticeRoom] = useState(0);
  const screenProps: ScreenProps = { book: shown, stored: book, editBook, patchBook, flow, say: controller.say, notebooks, images, noticeRoom };

  return (
    <PlacesContext.Provider value={flow.places}>
      <PageOwners program={program} session={session}>
        <div ref={screenPlace} className="screen-place">
          <ScreenBoundary screen={flow.screen} onFail={screenFailed}>
            <ScreenView key={notebook} {...screenProps} />
          </ScreenBoundary>
        </div>
      </PageOwners>
      <NoticeRegions notice={controller.notice} onDismiss={controller.dismissNotice} onRoom={setNoticeRoom} />
      {feedbackOpen && <FeedbackDialog onClose={() => setFeedbackOpen(false)} />}
      {showWorkOpen && (
        <ShowWorkDialog onMake={(full) => void makeRecord(full)} onClose={() => setShowWorkOpen(false)} />
      )}
      {leaveGuard.question !== null && <LeaveDialog error={leaveGuard.question} onAnswer={leaveGuard.answer} />}
      <TooltipLayer />
    </PlacesContext.Provider>
  );
}
