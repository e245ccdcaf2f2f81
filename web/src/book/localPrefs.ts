// The two preferences the page keeps in local storage. Storage that cannot be read or written is
// treated as empty, and writes to it are dropped.

const AUTHOR_KEY = "vesperline.author";
const LAST_DIR_KEY = "vesperline.lastDir";

function read(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

function write(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // Full or unavailable storage: the preference is simply not remembered.
  }
}

export const localPrefs = {
  /** The remembered author name; "" when none. */
  get author(): string {
    return read(AUTHOR_KEY) ?? "";
  },
  set author(value: string) {
    write(AUTHOR_KEY, value);
  },

  /** The folder of the last notebook created; null when none. */
  get lastDir(): string | null {
    return read(LAST_DIR_KEY);
  },
  set lastDir(value: string | null) {
    if (value) write(LAST_DIR_KEY, value);
  },
};
