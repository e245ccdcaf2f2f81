// Tab in a note. In a list or checklist item the list keys nest and lift the item (they are asked
// first); anywhere else Tab and Shift-Tab do nothing, so that a writer who presses Tab while writing
// stays in the note instead of being taken to the next control of the page (where the next key
// typed would act on it). The way out from the keyboard: Escape, then Tab or Shift-Tab moves the
// focus on as usual. The editor's accessible description says so (`ui.notes.keysHint`).
import { Extension } from "@tiptap/core";
import { Plugin, PluginKey } from "@tiptap/pm/state";

const MODIFIERS = new Set(["Shift", "Control", "Alt", "Meta", "AltGraph", "CapsLock"]);

export const tabKeys = Extension.create({
  name: "tabKeys",
  // After every other key handler: the list keys and the slash menu's keys come first.
  priority: 10,
  addProseMirrorPlugins() {
    // Escape was the last key pressed (modifiers aside) while the editor had the focus.
    let leaving = false;
    return [
      new Plugin({
        key: new PluginKey("tabKeys"),
        props: {
          handleKeyDown(_view, event) {
            if (MODIFIERS.has(event.key)) return false;
            const wasLeaving = leaving;
            leaving = false;
            if (event.key === "Escape" && !event.ctrlKey && !event.altKey && !event.metaKey) {
              // A second Escape is left to the page (a dialog around the note closes on it).
              leaving = !wasLeaving;
              return leaving;
            }
            if (event.key !== "Tab" || event.ctrlKey || event.altKey || event.metaKey) return false;
            return !wasLeaving;
          },
          handleDOMEvents: {
            focus() {
              leaving = false;
              return false;
            },
          },
        },
      }),
    ];
  },
});
