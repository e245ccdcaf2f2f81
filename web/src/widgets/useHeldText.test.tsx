import { act, fireEvent, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import type { SaveRequest } from "../book/bookCommands";
import { AUTOSAVE_DELAY_MS } from "../book/controller";
import { defaultBook } from "../book/document";
import { TYPING_PAUSE_MS } from "../book/heldEdits";
import { useLiveText } from "../book/liveText";
import { NotebookSessionContext } from "../book/sessionContext";
import { useBookController, type BookControllerApi } from "../book/useBookController";
import { useHeldText } from "./useHeldText";
import { ownersPerTest } from "../../test/support/pageOwners";

const { owners, render } = ownersPerTest();
const liveText = (key: string) => owners().session.live.get(key);

const KEY = "story sentence";

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

/**
 * A field that holds what is typed over the book's text, and a display away from it that shows the
 * field as it is typed (the live text, else the book's), as a tile or the nutshell does. The
 * returned functions change the book from elsewhere and take the field away.
 */
function renderField(initial: string) {
  const written: string[] = [];
  const outside = { setBook: (_text: string) => undefined as void, setFieldShown: (_shown: boolean) => undefined as void };
  function Field({ book, onChange }: { book: string; onChange(text: string): void }) {
    const held = useHeldText(book, onChange, KEY);
    return <input aria-label="field" value={held.text} onChange={(event) => held.change(event.target.value)} />;
  }
  function Display({ book }: { book: string }) {
    const live = useLiveText(KEY);
    return <p data-testid="display">{live ?? book}</p>;
  }
  function Harness() {
    const [book, setBook] = useState(initial);
    const [fieldShown, setFieldShown] = useState(true);
    outside.setBook = setBook;
    outside.setFieldShown = setFieldShown;
    const onChange = (text: string) => {
      written.push(text);
      setBook(text);
    };
    return (
      <>
        {fieldShown && <Field book={book} onChange={onChange} />}
        <Display book={book} />
      </>
    );
  }
  render(<Harness />);
  return {
    written,
    type: (text: string) => fireEvent.change(screen.getByLabelText("field"), { target: { value: text } }),
    field: () => (screen.getByLabelText("field") as HTMLInputElement).value,
    display: () => screen.getByTestId("display").textContent,
    bookChanges: (text: string) => act(() => outside.setBook(text)),
    fieldGoes: () => act(() => outside.setFieldShown(false)),
    pause: () =>
      act(() => {
        vi.advanceTimersByTime(TYPING_PAUSE_MS);
      }),
  };
}

describe("a held field and the display that follows it", () => {
  test("once the book has the typed text the display reads the book again, and shows the book's later changes", () => {
    const view = renderField("A map");
    view.type("A map is found");
    expect([view.display(), view.written]).toEqual(["A map is found", []]);
    view.pause();
    expect(view.written).toEqual(["A map is found"]);
    expect(liveText(KEY)).toBeUndefined();
    view.bookChanges("A map is lost");
    expect([view.field(), view.display()]).toEqual(["A map is lost", "A map is lost"]);
  });

  test("a field that goes with text held gives the book the text, and the display reads the book again", () => {
    const view = renderField("A map");
    view.type("A map is found");
    view.fieldGoes();
    expect(view.written).toEqual(["A map is found"]);
    expect(liveText(KEY)).toBeUndefined();
    view.bookChanges("A map is lost");
    expect(view.display()).toBe("A map is lost");
  });

  test("a change of the book while typing is held leaves what the writer sees, and the typed text is written over it", () => {
    const view = renderField("A map");
    view.type("A map is found");
    view.bookChanges("A chart");
    expect([view.field(), view.display()]).toEqual(["A map is found", "A map is found"]);
    view.pause();
    expect(view.written).toEqual(["A map is found"]);
    expect([view.field(), view.display()]).toEqual(["A map is found", "A map is found"]);
    // Nothing held: the book's change shows.
    view.bookChanges("A chart");
    expect([view.field(), view.display()]).toEqual(["A chart", "A chart"]);
  });
});

describe("a key typed into a held field of an open notebook", () => {
  let host: HostDouble;
  beforeEach(() => {
    host = installHostDouble((command) => (command === "book_open" ? { state: "{}", images: {} } : null));
  });
  afterEach(() => host.remove());

  test("is saved 800 ms after it was typed, whatever the field's typing pause", async () => {
    // As the App draws it: the field drawn anew, in the notebook's session, for each notebook.
    function Author({ controller }: { controller: BookControllerApi }) {
      const { edit, notebook } = controller;
      const held = useHeldText(String(controller.book.author), (author) => edit(notebook, (d) => ({ ...d, author })));
      return <input aria-label="author" value={held.text} onChange={(event) => held.change(event.target.value)} />;
    }
    function Notebook() {
      const controller = useBookController(defaultBook);
      return (
        <>
          <button onClick={() => void controller.openPath("/home/w/Book.vesperline")}>open</button>
          <NotebookSessionContext.Provider value={controller.session}>
            <Author key={controller.notebook} controller={controller} />
          </NotebookSessionContext.Provider>
        </>
      );
    }
    render(<Notebook />);
    await act(async () => {
      fireEvent.click(screen.getByText("open"));
      await vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS);
    });
    const saves = () => host.calls.filter((call) => call.command === "book_save").map((call) => call.args.request as SaveRequest);
    const before = saves().length;

    for (const text of ["A", "Ad", "Ada"]) {
      fireEvent.change(screen.getByLabelText("author"), { target: { value: text } });
      await act(() => vi.advanceTimersByTimeAsync(120));
    }
    // The last key came 120 ms ago.
    await act(() => vi.advanceTimersByTimeAsync(AUTOSAVE_DELAY_MS - 120 - 1));
    expect(saves()).toHaveLength(before);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(saves()).toHaveLength(before + 1);
    expect(JSON.parse(saves().at(-1)!.state).author).toBe("Ada");
  });
});
