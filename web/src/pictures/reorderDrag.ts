// Marks the interface's own drag-and-drop reordering, so that drop targets for pictures from
// outside can tell a card or picture being moved from files dragged in from the file manager.

export const REORDER_MIME = "application/x-vesperline-reorder";

let internalDrag = false;

// Starts an own reorder drag: only "move" is allowed and the drag carries REORDER_MIME. The drag
// also ends with the next drop anywhere in the page, since WebKitGTK does not always deliver
// "dragend" to the dragged element after a drop.
export function startReorderDrag(event: { dataTransfer: DataTransfer | null }): void {
  internalDrag = true;
  if (typeof window !== "undefined") window.addEventListener("drop", endReorderDrag, { capture: true, once: true });
  if (!event.dataTransfer) return;
  event.dataTransfer.effectAllowed = "move";
  event.dataTransfer.setData(REORDER_MIME, "1");
}

// Ends an own drag, dropped or not.
export function endReorderDrag(): void {
  internalDrag = false;
}

// True only for files dragged in from outside: no own drag under way, no reorder data, and
// "Files" — or "text/uri-list", which is all WebKitGTK shows of files dragged from the file
// manager until they are dropped (the shell then hands the page the files themselves).
export function isFileDrag(event: { dataTransfer: DataTransfer | null }): boolean {
  if (internalDrag) return false;
  const types = Array.from(event.dataTransfer?.types ?? []);
  return !types.includes(REORDER_MIME) && (types.includes("Files") || types.includes("text/uri-list"));
}
