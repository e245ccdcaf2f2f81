// Fitting the cover title on one line when it can: shrink 1 px at a time from the title's
// largest size down to 24 px, else fall back to its size class and let it wrap.

const SMALLEST_FITTED = 24;
const FALLBACK_LARGEST = 40;

// The size class of a title by its length in UTF-16 code units, untrimmed.
export function titleSizeClass(title: string): "is-large" | "is-medium" | "is-small" {
  if (title.length <= 12) return "is-large";
  if (title.length <= 22) return "is-medium";
  return "is-small";
}

const overflows = (element: HTMLElement) => element.scrollWidth - element.clientWidth > 1;

export function fitTitle(element: HTMLElement | null): void {
  if (!element) return;
  element.style.removeProperty("font-size");
  element.style.whiteSpace = "nowrap";
  const largest = parseFloat(getComputedStyle(element).getPropertyValue("--title-max"));
  let size = Number.isFinite(largest) ? largest : FALLBACK_LARGEST;
  element.style.fontSize = `${size}px`;
  while (overflows(element) && size > SMALLEST_FITTED) {
    size -= 1;
    element.style.fontSize = `${size}px`;
  }
  if (overflows(element)) {
    element.style.removeProperty("font-size");
    element.style.removeProperty("white-space");
  }
}
