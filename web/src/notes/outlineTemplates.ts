// The user's own outline templates: one list in the page's local storage, shared by every book,
// read once per run (by the store the App makes, `OutlineTemplatesContext`) and written back whole
// after every change. A change that cannot be written still holds for this run, and is reported
// to the store's trouble listeners so that the user hears of it. Stored text this page cannot
// read is never lost: the first write moves it, as it is, to a key of its own (and says so once)
// before the new list takes its place.

import { createContext, useContext, useSyncExternalStore } from "react";
import { isRecord, newId } from "../book";
import { fillTemplate, interfaceText } from "../text";

export const OUTLINE_TEMPLATES_KEY = "vesperline.outlineTemplates";
/** Where unreadable stored text is kept; when it holds other text, this key with ".2", ".3", … */
export const OUTLINE_TEMPLATES_ASIDE_KEY = "vesperline.outlineTemplates.unreadable";

export interface OutlineTemplate {
  id: string;
  name: string;
  html: string;
  [key: string]: unknown;
}

/** What `save` was given: an id to replace that template in its place, else a new one. */
export interface TemplateDraft {
  id?: string | null;
  name: string;
  html: string;
}

export interface SavedTemplate {
  template: OutlineTemplate;
  /** False when the list could not be written to storage: the template lasts for this run only. */
  written: boolean;
}

type Listener = () => void;
type TroubleListener = (message: string) => void;

function isTemplate(value: unknown): value is OutlineTemplate {
  return isRecord(value) && typeof value.id === "string" && typeof value.name === "string" && typeof value.html === "string";
}

interface Loaded {
  list: OutlineTemplate[];
  /** Stored elements that are not templates: kept in storage, never shown. */
  others: unknown[];
  /** The stored text when it could not be read as a list, until it has been moved aside; else null. */
  unreadable: string | null;
}

function read(): Loaded {
  const empty = { list: [], others: [], unreadable: null };
  let text: string | null;
  try {
    text = window.localStorage.getItem(OUTLINE_TEMPLATES_KEY);
  } catch {
    return empty;
  }
  if (text === null) return empty;
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return { ...empty, unreadable: text };
  }
  if (parsed === null) return empty;
  if (!Array.isArray(parsed)) return { ...empty, unreadable: text };
  return { list: parsed.filter(isTemplate), others: parsed.filter((item) => !isTemplate(item)), unreadable: null };
}

/** Puts the text under the first aside key that is free (or already holds it); throws when storage refuses. */
function keepAside(text: string): void {
  for (let n = 1; ; n++) {
    const key = n === 1 ? OUTLINE_TEMPLATES_ASIDE_KEY : `${OUTLINE_TEMPLATES_ASIDE_KEY}.${n}`;
    const there = window.localStorage.getItem(key);
    if (there === text) return;
    if (there === null) {
      window.localStorage.setItem(key, text);
      return;
    }
  }
}

function messageOf(error: unknown): string {
  const message = isRecord(error) || error instanceof Error ? (error as { message?: unknown }).message : undefined;
  return typeof message === "string" && message !== "" ? message : String(error);
}

/** The store of own outline templates: the list as read once from storage, and every change of it. */
export class OutlineTemplates {
  private loaded: Loaded | null = null;
  private readonly listeners = new Set<Listener>();
  private readonly troubleListeners = new Set<TroubleListener>();

  /** The current list, in the order of creation. */
  readonly list = (): readonly OutlineTemplate[] => this.current().list;

  /** Replaces the template of the draft's id in its place, or appends a new one. */
  save(draft: TemplateDraft): SavedTemplate {
    const list = [...this.current().list];
    const at = draft.id ? list.findIndex((t) => t.id === draft.id) : -1;
    const template: OutlineTemplate = { id: at >= 0 ? draft.id! : newId(), name: draft.name, html: draft.html };
    if (at >= 0) list[at] = template;
    else list.push(template);
    const failure = this.write(list);
    if (failure !== null) this.complain(interfaceText.ui.notes.outline.notStored, template.name, failure);
    return { template, written: failure === null };
  }

  /** Removes the templates of that id; false when that could not be written to storage. */
  remove(id: string): boolean {
    const list = this.current().list;
    const gone = list.find((t) => t.id === id);
    if (!gone) return true;
    const failure = this.write(list.filter((t) => t.id !== id));
    if (failure !== null) this.complain(interfaceText.ui.notes.outline.notRemoved, gone.name, failure);
    return failure === null;
  }

  readonly subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  /** Calls `listener` with a message whenever a change of the templates could not be stored. */
  onTrouble(listener: TroubleListener): () => void {
    this.troubleListeners.add(listener);
    return () => {
      this.troubleListeners.delete(listener);
    };
  }

  private current(): Loaded {
    this.loaded ??= read();
    return this.loaded;
  }

  private tell(message: string): void {
    for (const listener of [...this.troubleListeners]) listener(message);
  }

  private complain(template: string, name: string, error: string): void {
    this.tell(fillTemplate(template, { name, error }));
  }

  /**
   * Remembers the list and writes it, moving unreadable stored text aside first; tells the
   * listeners. Returns the failure's text, or null when the list was written.
   */
  private write(list: OutlineTemplate[]): string | null {
    const state = this.current();
    let { unreadable } = state;
    let failure: string | null = null;
    let movedAside = false;
    try {
      if (unreadable !== null) {
        keepAside(unreadable);
        unreadable = null;
        movedAside = true;
      }
      window.localStorage.setItem(OUTLINE_TEMPLATES_KEY, JSON.stringify([...list, ...state.others]));
    } catch (error) {
      failure = messageOf(error);
    }
    this.loaded = { ...state, list, unreadable };
    for (const listener of [...this.listeners]) listener();
    if (movedAside) this.tell(interfaceText.ui.notes.outline.unreadable);
    return failure;
  }
}

/** The page's store of own templates, given by the App (and by a test around what it draws). */
export const OutlineTemplatesContext = createContext<OutlineTemplates | null>(null);

/** The page's store of own templates, to change. */
export function useOutlineTemplateStore(): OutlineTemplates {
  const store = useContext(OutlineTemplatesContext);
  if (store === null) throw new Error("drawn outside the page's outline templates");
  return store;
}

/** The current own templates; the component renders again after every change. */
export function useOutlineTemplates(): readonly OutlineTemplate[] {
  const store = useOutlineTemplateStore();
  return useSyncExternalStore(store.subscribe, store.list);
}
