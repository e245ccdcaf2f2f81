// The program's menu as the page hears it: the ids of the items chosen, and the marks of its
// Notebook style items. Outside the program (a plain browser) there is no menu: nothing is heard
// and nothing is marked.
import { inNativeShell, invoke, listenUntilStopped } from "./bridge";

/** The menu item id a key press stands for where the page takes the menu's keys; null for others. */
export type MenuKeys = (key: KeyboardEvent) => string | null;

/**
 * Calls `handler` with the id of every menu item chosen, until the returned function is called.
 * Where the menu carries no keys of its own, `keys` names the presses that stand for items: the
 * page takes those (a held key chooses its item once) and leaves every other key alone.
 */
export function listenToMenu(handler: (id: string) => void, keys: MenuKeys | null): () => void {
  if (!inNativeShell()) return () => undefined;
  const stopEvents = listenUntilStopped<string>("menu", (id) => handler(String(id)));
  if (!keys) return stopEvents;
  const onKey = (event: KeyboardEvent) => {
    const id = keys(event);
    if (id === null) return;
    event.preventDefault();
    if (!event.repeat) handler(id);
  };
  window.addEventListener("keydown", onKey, true);
  return () => {
    stopEvents();
    window.removeEventListener("keydown", onKey, true);
  };
}

/** Sets the menu's Notebook style items: null disables them, else the one style checked. */
export async function setMenuStyle(style: string | null): Promise<void> {
  if (!inNativeShell()) return;
  await invoke("set_notebook_menu", { style });
}
