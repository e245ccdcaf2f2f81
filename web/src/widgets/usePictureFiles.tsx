// A hidden field of picture files that a control opens: the desktop's file chooser. Opened, it is
// pending until the chooser is answered and the work the chosen files start is done, or the
// chooser is cancelled; opening it again meanwhile does nothing (see `oneAtATime`). Emptied after
// each choice, so the same file can be chosen again. Once it is no longer pending, the focus goes
// back to the control that opened it (see `focusBackAfterDialog`).

import { useEffect, useLayoutEffect, useRef, useState, type ChangeEvent } from "react";
import { focusBackAfterDialog } from "./focusAfterDialog";
import { useLatest } from "./useLatest";

/** The hidden field (`picker`, to be drawn) and `open`, which shows the chooser unless it is pending. */
export function usePictureFiles(onFiles: (files: File[]) => unknown, multiple: boolean) {
  const input = useRef<HTMLInputElement>(null);
  const take = useLatest(onFiles);
  const pending = useRef(false);
  const focusBack = useRef<() => void>(() => undefined);
  // Answered: the focus goes back once what the answer changed is drawn (an empty slot may have
  // become the picture chosen for it).
  const [answers, setAnswers] = useState(0);
  const done = () => {
    pending.current = false;
    setAnswers((count) => count + 1);
  };
  const finish = useLatest(done);
  useLayoutEffect(() => {
    const back = focusBack.current;
    focusBack.current = () => undefined;
    back();
  }, [answers]);

  useEffect(() => {
    const field = input.current;
    if (!field) return;
    const cancelled = () => finish.current();
    field.addEventListener("cancel", cancelled);
    return () => field.removeEventListener("cancel", cancelled);
  }, [finish]);

  const onChange = async (event: ChangeEvent<HTMLInputElement>) => {
    const files = Array.from(event.target.files ?? []);
    event.target.value = "";
    try {
      await take.current(files);
    } finally {
      done();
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
    focusBack.current = focusBackAfterDialog();
    input.current.click();
  };
  return { picker, open };
}
