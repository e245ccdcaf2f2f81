// File names and folders for the notebook dialogs.

const UNSAFE_IN_FILE_NAMES = /[/\\:*?"<>|]/g;

// The file name proposed for a new notebook: characters no file system takes become "-", the
// result is trimmed, "Untitled" when empty, and ".vesperline" is appended.
export function bookFileName(title: string): string {
  const name = title.replace(UNSAFE_IN_FILE_NAMES, "-").trim();
  return `${name === "" ? "Untitled" : name}.vesperline`;
}

// The folder of a file path: the text before the last "/" or "\"; "/" for a file at the root;
// the whole path when it has no separator.
export function folderOf(path: string): string {
  const cut = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"));
  if (cut > 0) return path.slice(0, cut);
  if (cut === 0) return path.slice(0, 1);
  return path;
}
