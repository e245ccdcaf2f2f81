// What a screen reader is told when a toggle opens or closes: a polite live region of the page,
// made once the first toggle is drawn (a region must be there before what it announces), with a
// new element for each change, since a text changed in place is not announced.

let region: HTMLElement | null = null;

/** Makes the live region if the page has none; never more than one. */
export function ensureToggleRegion(): void {
  if (region?.isConnected) return;
  region = document.createElement("div");
  // Out of sight: only assistive technology reads it. Placed at the page's top corner, so that it
  // never lengthens the page (at the end of the body it made every screen scroll by a pixel).
  region.className = "note-toggle-live sr-only";
  region.setAttribute("aria-live", "polite");
  region.style.cssText = "top:0;left:0;";
  document.body.append(region);
}

/** Announces `text` as a new element of the live region. */
export function announceToggle(text: string): void {
  ensureToggleRegion();
  const line = document.createElement("p");
  line.textContent = text;
  region?.replaceChildren(line);
}
