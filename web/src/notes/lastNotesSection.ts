// What the notes page remembers while the program runs: the section it showed last, so that the
// next notes page of this run opens there, whichever notebook it shows. Not stored in the book;
// the App keeps the one value of the run (`LastNotesSectionContext`).
import { createContext, useContext } from "react";
import type { SectionKind } from "../book/notesModel";

/** The section shown last on any notes page of this run. */
export class LastNotesSection {
  private kind: SectionKind = "synopsis";

  readonly get = (): SectionKind => this.kind;

  set(kind: SectionKind): void {
    this.kind = kind;
  }
}

/** The run's last notes section, given by the App (and by a test around what it draws). */
export const LastNotesSectionContext = createContext<LastNotesSection | null>(null);

/** The run's last notes section. */
export function useLastNotesSection(): LastNotesSection {
  const last = useContext(LastNotesSectionContext);
  if (last === null) throw new Error("drawn outside the page's last notes section");
  return last;
}
