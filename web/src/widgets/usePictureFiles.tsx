// A hidden field of picture files that a control opens: the desktop's file chooser. Opened, it is
// pending until the chooser is answered and the work the chosen files start is done, or the
// chooser is cancelled; opening it again meanwhile does nothing (see `oneAtATime`). Emptied after
// each choice, so the same file can be chosen again.

import { useEffect, useRef, type ChangeEvent } from "react";
import { useLatest } from "./useLatest";

/** The hidden field (`picker`, to be drawn) and `open`, which shows the chooser unless it is pending. */
export function usePictureFiles(onFiles: (files: File[]) => unknown, multiple: boolean) {
  const input = useRef<HTMLInputElement>(null);
  const take = useLatest(onFiles);
  const pending = useRef(false);

  useEffect(() => {
    const field = input.current;
    if (!field) return;
    const cancelled = () => {
      pending.current = false;
    };
    field.addEventListener("cancel", cancelled);
    return () => field.removeEventListener("cancel", cancelled);
  }, []);

  const onChange = async (event: ChangeEvent<HTMLInputElement>) => {
    const files = Array.from(event.target.files ?? []);
    event.target.value = "";
    try {
      await take.current(files);
    } finally {
      pending.current = false;
    }
  };

  const picker = (
    <input
      ref={input}
      type="file"
      accept="image/*"
      multiple={multiple}
      hidden
      tabIndex={-1}
      aria-hidden="true"
      onChange={(event) => void onChange(event)}
    />
  );
  const open = () => {
    if (pending.current || !input.current) return;
    pending.current = true;
    input.current.click();
  };
  return { picker, open };
}
