// What the notes page remembers while the program runs: the section it showed last, so that the
// next notes page of this run opens there. Not stored in the book.
import type { SectionKind } from "../book/notesModel";

let lastSection: SectionKind = "synopsis";

/** The section shown last on any notes page of this run. */
export const lastNotesSection = {
  get: (): SectionKind => lastSection,
  set: (kind: SectionKind): void => {
    lastSection = kind;
  },
};
