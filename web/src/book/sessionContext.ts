// The notebook session the pages drawn for one notebook work in: given by the App around the
// screen it draws for that notebook (and by a test around what it draws).
import { createContext, useContext } from "react";
import type { NotebookSession } from "./session";

export const NotebookSessionContext = createContext<NotebookSession | null>(null);

/** The session of the notebook the calling component was drawn for. */
export function useNotebookSession(): NotebookSession {
  const session = useContext(NotebookSessionContext);
  if (session === null) throw new Error("drawn outside a notebook session");
  return session;
}
