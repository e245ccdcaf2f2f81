// Copying plain text to the clipboard. The clipboard interface may be missing or may refuse (a
// page served from the program's own scheme is not always trusted with it); the editing command
// copies a selected text instead. Called straight from a click, so the copy counts as the user's.

function copyBySelection(text: string): boolean {
  const field = document.createElement("textarea");
  field.value = text;
  field.setAttribute("readonly", "");
  field.setAttribute("data-paste-ignore", "");
  field.style.position = "fixed";
  field.style.top = "0";
  field.style.opacity = "0";
  const before = document.activeElement;
  document.body.appendChild(field);
  field.select();
  let copied: boolean;
  try {
    copied = document.execCommand("copy");
  } catch {
    copied = false;
  }
  field.remove();
  if (before instanceof HTMLElement) before.focus();
  return copied;
}

// True when the text reached the clipboard.
export async function copyText(text: string): Promise<boolean> {
  if (!navigator.clipboard?.writeText) return copyBySelection(text);
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return copyBySelection(text);
  }
}
