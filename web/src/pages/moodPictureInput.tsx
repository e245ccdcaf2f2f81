// The ways mood pictures come in from outside, shared by the mood board and the board's mosaic:
// a hidden file picker (any image type, several files), files dropped from the file manager, and
// (on the mood page) image files pasted into the page. Every way goes through the one picture
// import and hands the data URLs of the pictures that could be read, in order, to `onAdd`.

import { useEffect, useState, type DragEvent } from "react";
import type { NotebookSession } from "../book/session";
import { useNotebookSession } from "../book/sessionContext";
import { imageFilesOf } from "../pictures/importPictures";
import { isFileDrag } from "../pictures/reorderDrag";
import { useLatest } from "../widgets/useLatest";
import { usePictureFiles } from "../widgets/usePictureFiles";

type AddPictures = (dataUrls: string[]) => void;

async function addFiles(session: NotebookSession, files: readonly File[], onAdd: AddPictures): Promise<void> {
  if (files.length === 0) return;
  const dataUrls = await session.importPictures(files);
  if (dataUrls.length > 0) onAdd(dataUrls);
}

/** Files dragged in from outside over an area: its drop handlers and whether files are over it. */
export function usePictureDrop(onAdd: AddPictures) {
  const session = useNotebookSession();
  const [filesOver, setFilesOver] = useState(false);
  const add = useLatest(onAdd);

  const over = (event: DragEvent) => {
    if (!isFileDrag(event)) return;
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = "copy";
    setFilesOver(true);
  };
  const dropProps = {
    onDragEnter: over,
    onDragOver: over,
    onDragLeave: (event: DragEvent) => {
      // Passing from one child to another is not leaving.
      if (event.currentTarget.contains(event.relatedTarget as Node | null)) return;
      setFilesOver(false);
    },
    onDrop: (event: DragEvent) => {
      setFilesOver(false);
      // Own reorder drags and drops of anything but files add nothing; the engine's own drop of
      // desktop files carries none, the files follow in a second drop.
      if (!isFileDrag(event)) return;
      event.preventDefault();
      void addFiles(session, imageFilesOf(event.dataTransfer?.files), add.current);
    },
  };
  return { filesOver, dropProps };
}

/** A hidden picker of image files; `open` shows it (once at a time, see `usePictureFiles`). */
export function usePicturePicker(onAdd: AddPictures) {
  const session = useNotebookSession();
  const add = useLatest(onAdd);
  return usePictureFiles((files) => addFiles(session, files, add.current), true);
}

/** True when a paste goes into a text field or an element that keeps pastes to itself. */
function pasteIntoField(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  return target.closest('input, textarea, [contenteditable="true"], [contenteditable=""], [data-paste-ignore]') !== null;
}

/** While mounted: image files pasted anywhere in the document (not into a field) are added; such
 *  a paste pastes nothing else. */
export function usePicturePaste(onAdd: AddPictures) {
  const session = useNotebookSession();
  const add = useLatest(onAdd);
  useEffect(() => {
    const onPaste = (event: ClipboardEvent) => {
      if (pasteIntoField(event.target)) return;
      const files = imageFilesOf(event.clipboardData?.files);
      if (files.length === 0) return;
      event.preventDefault();
      void addFiles(session, files, add.current);
    };
    document.addEventListener("paste", onPaste);
    return () => document.removeEventListener("paste", onPaste);
  }, [add, session]);
}
