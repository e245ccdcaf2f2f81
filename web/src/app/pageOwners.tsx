// Who owns what the page keeps beyond one drawing. For the whole run of the program, made once by
// the App: the focus timer, the own outline templates (the program's settings, not one notebook's)
// and the notes section shown last. For one notebook, made by the book controller with each
// notebook it numbers: the `NotebookSession`. The pages reach them through these providers.
import { useEffect, useState, type ReactNode } from "react";
import { NotebookSessionContext, type NotebookSession } from "../book";
import { LastNotesSection, LastNotesSectionContext } from "../notes/lastNotesSection";
import { OutlineTemplates, OutlineTemplatesContext } from "../notes/outlineTemplates";
import { FocusTimer, FocusTimerContext } from "../widgets/focusTimer";

/** What the page keeps for the whole run of the program. */
export interface ProgramOwners {
  focusTimer: FocusTimer;
  outlineTemplates: OutlineTemplates;
  lastNotesSection: LastNotesSection;
}

export function makeProgramOwners(): ProgramOwners {
  return { focusTimer: new FocusTimer(), outlineTemplates: new OutlineTemplates(), lastNotesSection: new LastNotesSection() };
}

/** The run's owners, made on the first drawing; the timer stops ticking when the page goes. */
export function useProgramOwners(): ProgramOwners {
  const [owners] = useState(makeProgramOwners);
  useEffect(() => () => owners.focusTimer.dispose(), [owners]);
  return owners;
}

/** Gives what is drawn inside the run's owners and the session of the notebook it is drawn for. */
export function PageOwners({ program, session, children }: { program: ProgramOwners; session: NotebookSession; children: ReactNode }) {
  return (
    <FocusTimerContext.Provider value={program.focusTimer}>
      <OutlineTemplatesContext.Provider value={program.outlineTemplates}>
        <LastNotesSectionContext.Provider value={program.lastNotesSection}>
          <NotebookSessionContext.Provider value={session}>{children}</NotebookSessionContext.Provider>
        </LastNotesSectionContext.Provider>
      </OutlineTemplatesContext.Provider>
    </FocusTimerContext.Provider>
  );
}
