// A field's text as it is typed, while the book does not have it yet (a field holds its edit back
// until typing pauses: see `useHeldText`). The displays that show a field's text as it is typed
// (a tile's name and role, the story's nutshell) read it here beside the book: a key draws the
// field and the one display that follows it, not everything that reads the book. The texts are
// one notebook's: each notebook session has its own (`useLiveText` reads the session it is drawn in).
import { useCallback, useSyncExternalStore } from "react";
import { useNotebookSession } from "./sessionContext";

/** The key of a card's field. */
export const cardFieldKey = (id: string, field: string) => `card ${id} ${field}`;
/** The key of a story step. */
export const storyStepKey = (step: string) => `story ${step}`;

/** The texts typed and not yet in one notebook's book, by key. */
export class LiveTexts {
  private readonly texts = new Map<string, string>();
  private readonly listeners = new Map<string, Set<() => void>>();

  /** The text typed under `key` that the book does not have yet; undefined when there is none. */
  get(key: string): string | undefined {
    return this.texts.get(key);
  }

  /** Sets the text typed under `key` (undefined: the book has it), and tells who shows it. */
  set(key: string, text: string | undefined): void {
    if (this.texts.get(key) === text) return;
    if (text === undefined) this.texts.delete(key);
    else this.texts.set(key, text);
    for (const listener of [...(this.listeners.get(key) ?? [])]) listener();
  }

  /** Calls `listener` whenever the text under `key` changes; the returned function stops it. */
  subscribe(key: string, listener: () => void): () => void {
    let set = this.listeners.get(key);
    if (!set) this.listeners.set(key, (set = new Set()));
    set.add(listener);
    return () => {
      set.delete(listener);
      if (set.size === 0) this.listeners.delete(key);
    };
  }
}

/**
 * Calls `listener` on the frame after the one being made: two animation frames later (the first
 * comes before the frame being made is painted). Changes in between are told once.
 */
function onNextFrame(listener: () => void): { tell: () => void; stop: () => void } {
  let frame = 0;
  return {
    tell: () => {
      if (frame !== 0) return;
      frame = requestAnimationFrame(() => {
        frame = requestAnimationFrame(() => {
          frame = 0;
          listener();
        });
      });
    },
    stop: () => cancelAnimationFrame(frame),
  };
}

/**
 * What `pick` makes of the text typed under `key` that the book does not have yet (undefined when
 * there is none), drawn again when that changes; `pick` is the same function from one drawing to
 * the next. With `nextFrame`, a display away from the field is drawn again on the frame after
 * the one that shows the key in the field: that frame paints the field alone (the engine repaints
 * one box around every place that changed in a frame), and keys typed faster than frames are
 * drawn once.
 */
export function useLiveValue<T>(key: string, pick: (text: string | undefined) => T, nextFrame = false): T {
  const { live } = useNotebookSession();
  const listen = useCallback(
    (listener: () => void) => {
      if (!nextFrame) return live.subscribe(key, listener);
      const later = onNextFrame(listener);
      const stop = live.subscribe(key, later.tell);
      return () => {
        stop();
        later.stop();
      };
    },
    [live, key, nextFrame],
  );
  const read = useCallback(() => pick(live.get(key)), [live, key, pick]);
  return useSyncExternalStore(listen, read);
}

const asTyped = (text: string | undefined) => text;

/** The text typed under `key` that the book does not have yet, drawn again as it changes (see `useLiveValue`). */
export function useLiveText(key: string, nextFrame = false): string | undefined {
  return useLiveValue(key, asTyped, nextFrame);
}
