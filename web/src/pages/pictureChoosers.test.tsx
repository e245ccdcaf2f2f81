import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import * as imports from "../pictures/importPictures";
import { MoodBoard } from "./MoodBoard";
import { PhotoButton } from "../widgets/PhotoButton";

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
