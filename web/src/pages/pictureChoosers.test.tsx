import { act, fireEvent, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import * as imports from "../pictures/importPictures";
import { useState } from "react";
import { defaultBook, newMoodPicture } from "../book";
import { boardHandlers } from "../../test/support/boardHandlers";
import { Board } from "./Board";
import { MoodBoard } from "./MoodBoard";
import { PhotoButton } from "../widgets/PhotoButton";
import { ownersPerTest } from "../../test/support/pageOwners";

const { render } = ownersPerTest();

const picture = () => new File([new Uint8Array([1, 2, 3])], "shot.png", { type: "image/png" });

/** A host whose file chooser stays open until the test answers: the choosers asked for so far. */
let asked: HTMLInputElement[];
/** The picture import the chosen files start: it runs until `imported()`. */
let imported: () => void;

beforeEach(() => {
  asked = [];
  vi.spyOn(HTMLInputElement.prototype, "click").mockImplementation(function (this: HTMLInputElement) {
    if (this.type === "file") asked.push(this);
  });
  vi.spyOn(imports, "importPictures").mockImplementation(
    () => new Promise((resolve) => (imported = () => resolve(["data:image/webp;base64,AAAA"]))),
  );
});

afterEach(() => vi.restoreAllMocks());

const choose = (field: HTMLInputElement) => {
  Object.defineProperty(field, "files", { value: [picture()], configurable: true });
  fireEvent.change(field);
};

// Each control that asks the desktop for pictures, as its page draws it.
const controls: [string, () => void, string][] = [
  [
    "a card's photo",
    () => render(<PhotoButton className="cast-photo" image={null} addText="Add a photo" changeText="Change photo" onPick={(file) => imports.importPictures([file])} />),
    "Add a photo",
  ],
  ["the mood board's Add pictures", () => render(<MoodBoard mood={[]} images={{}} onAdd={vi.fn()} onMove={vi.fn()} onDelete={vi.fn()} />), "Add pictures"],
];

describe.each(controls)("%s", (_name, draw, label) => {
  test("asks for the chooser once on a double click and on a doubled Enter", async () => {
    draw();
    const user = userEvent.setup();
    const button = screen.getByRole("button", { name: label });
    await user.dblClick(button);
    expect(asked).toHaveLength(1);
    button.focus();
    await user.keyboard("{Enter}{Enter}");
    expect(asked).toHaveLength(1);
  });

  test("asks nothing more until the pictures chosen are taken in; a cancelled chooser can be asked again", async () => {
    draw();
    const user = userEvent.setup();
    const button = screen.getByRole("button", { name: label });
    await user.click(button);
    choose(asked[0]!);
    await user.click(button);
    expect(asked).toHaveLength(1);
    await act(async () => imported());
    await user.click(button);
    expect(asked).toHaveLength(2);
    fireEvent(asked[1]!, new Event("cancel"));
    await user.click(button);
    expect(asked).toHaveLength(3);
  });
});

// Each control that opens the chooser, as its page draws it, for where the focus goes afterwards.
const openers: [string, () => void, () => HTMLElement][] = [
  [controls[0]![0], controls[0]![1], () => screen.getByRole("button", { name: "Add a photo" })],
  [controls[1]![0], controls[1]![1], () => screen.getByRole("button", { name: "Add pictures" })],
  [
    "the board's Add a picture",
    () => render(<Board draft={defaultBook(2)} {...boardHandlers()} />),
    () => screen.getAllByRole("button", { name: "Add a picture" })[0]!,
  ],
];

// How the chooser is answered: a choice (answered once its pictures are taken in) or a cancel.
const answers: [string, (field: HTMLInputElement) => Promise<void>][] = [
  [
    "a choice",
    async (field) => {
      choose(field);
      await act(async () => imported());
    },
  ],
  ["a cancel", async (field) => act(async () => void fireEvent(field, new Event("cancel")))],
];

describe.each(openers)("after the chooser of %s", (_name, draw, opener) => {
  const open = () => {
    draw();
    render(<button type="button">Elsewhere</button>);
    const button = opener();
    button.focus();
    fireEvent.click(button);
    expect(asked).toHaveLength(1);
    const focused = vi.fn();
    button.addEventListener("focus", focused);
    return { button, focused, field: asked[0]! };
  };

  test.each(answers)("answered by %s, the control that opened it is focused anew, so that the focus is announced", async (_answer, answer) => {
    const { button, focused, field } = open();
    await answer(field);
    expect(document.activeElement).toBe(button);
    expect(focused).toHaveBeenCalledTimes(1);
  });

  test.each(answers)("answered by %s with the page's focus gone, the control that opened it has it again", async (_answer, answer) => {
    const { button, field } = open();
    button.blur();
    expect(document.activeElement).toBe(document.body);
    await answer(field);
    expect(document.activeElement).toBe(button);
  });

  test.each(answers)("answered by %s after the writer went elsewhere, the focus stays there", async (_answer, answer) => {
    const { focused, field } = open();
    const elsewhere = screen.getByRole("button", { name: "Elsewhere" });
    elsewhere.focus();
    await answer(field);
    expect(document.activeElement).toBe(elsewhere);
    expect(focused).not.toHaveBeenCalled();
  });
});

test("when the board's empty slot that opened the chooser becomes the picture chosen, that picture has the focus", async () => {
  function TakingBoard() {
    const [book, setBook] = useState(defaultBook(2));
    const add = (images: string[]) =>
      setBook((before) => ({ ...before, mood: images.map((_, n) => newMoodPicture(`p${n}`)), images: Object.fromEntries(images.map((url, n) => [`p${n}`, url])) }));
    return <Board draft={book} {...boardHandlers()} onAddPictures={add} />;
  }
  render(<TakingBoard />);
  const slot = screen.getAllByRole("button", { name: "Add a picture" })[0]!;
  slot.focus();
  fireEvent.click(slot);
  await answers[0]![1](asked[0]!);
  expect(slot.isConnected).toBe(false);
  expect(document.activeElement).toBe(screen.getByRole("button", { name: "Picture 1" }));
});
