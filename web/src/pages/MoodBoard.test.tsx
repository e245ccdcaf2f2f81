import { act, fireEvent, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { beforeEach, describe, expect, test, vi } from "vitest";
import { newMoodPicture } from "../book";
import * as imports from "../pictures/importPictures";
import { MoodBoard } from "./MoodBoard";
import { MoodMix } from "./MoodMix";
import { ownersPerTest } from "../../test/support/pageOwners";

const { render } = ownersPerTest();

const pictures = (n: number) => Array.from({ length: n }, (_, i) => ({ ...newMoodPicture(`p${i}`), position: i }));
const images = Object.fromEntries(Array.from({ length: 8 }, (_, i) => [`p${i}`, `blob:${i}`]));

function pasteImage(target: EventTarget) {
  const file = new File([new Uint8Array([1, 2, 3])], "shot.png", { type: "image/png" });
  const event = new Event("paste", { bubbles: true, cancelable: true }) as ClipboardEvent;
  Object.defineProperty(event, "clipboardData", { value: { files: [file], getData: () => "" } });
  target.dispatchEvent(event);
  return event;
}

beforeEach(() => {
  vi.restoreAllMocks();
  vi.spyOn(imports, "importPictures").mockResolvedValue(["data:image/webp;base64,AAAA"]);
});

describe("the mood board", () => {
  test.each([
    [6, true],
    [5, false],
  ])("with %i pictures the board divider shows: %s", (n, divider) => {
    render(<MoodBoard mood={pictures(n)} images={images} onAdd={vi.fn()} onMove={vi.fn()} onDelete={vi.fn()} />);
    expect(screen.queryByText("the first five appear on your Board") !== null).toBe(divider);
  });

  test("a pasted image is added from the page, never from the mix name or the link field", async () => {
    const onAdd = vi.fn();
    render(
      <>
        <MoodBoard mood={pictures(1)} images={images} onAdd={onAdd} onMove={vi.fn()} onDelete={vi.fn()} />
        <MoodMix title="Night Ferry" playlist={{ url: "", label: "" }} onPlaylist={vi.fn()} focusLink={false} say={vi.fn()} />
      </>,
    );
    for (const field of screen.getAllByRole("textbox")) {
      expect(pasteImage(field).defaultPrevented).toBe(false);
    }
    await act(async () => undefined);
    expect(onAdd).not.toHaveBeenCalled();
    let pasted: Event | undefined;
    await act(async () => {
      pasted = pasteImage(document.body);
    });
    expect(pasted!.defaultPrevented).toBe(true);
    expect(onAdd).toHaveBeenCalledWith(["data:image/webp;base64,AAAA"]);
  });

  test("a tile shows its picture whole in a modal dialog named by it; Escape closes the viewer and gives the focus back", () => {
    render(<MoodBoard mood={pictures(2)} images={images} onAdd={vi.fn()} onMove={vi.fn()} onDelete={vi.fn()} />);
    const tile = screen.getByRole("button", { name: "See picture 2 whole" });
    tile.focus();
    fireEvent.keyDown(tile, { key: "Enter" });
    const viewer = screen.getByRole("dialog", { name: "Picture 2" });
    expect(viewer).toHaveAttribute("aria-modal", "true");
    expect(within(viewer).getByRole("button", { name: "Close" })).toHaveFocus();
    expect(within(viewer).getByRole("img", { name: "Picture 2" })).toHaveAttribute("src", "blob:1");
    fireEvent.keyDown(document, { key: "Escape" });
    expect(document.querySelector(".mood-viewer")).toBeNull();
    expect(tile).toHaveFocus();
  });

  test("deleting through the card menu asks once more, then names the picture", () => {
    const onDelete = vi.fn();
    const mood = pictures(2);
    render(<MoodBoard mood={mood} images={images} onAdd={vi.fn()} onMove={vi.fn()} onDelete={onDelete} />);
    fireEvent.click(screen.getByRole("button", { name: "More options for picture 2" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "Delete picture" }));
    fireEvent.click(screen.getByRole("menuitem", { name: "Delete it for good" }));
    expect(onDelete).toHaveBeenCalledWith(mood[1]!.id);
    expect(document.querySelector(".mood-viewer")).toBeNull();
  });
});

describe("the playlist", () => {
  test("a link that is not one yet shows the hint and cannot be opened; the link field takes the focus when asked", () => {
    const { rerender } = render(
      <MoodMix title="Night Ferry" playlist={{ url: "spotify.com/x", label: "" }} onPlaylist={vi.fn()} focusLink={false} say={vi.fn()} />,
    );
    expect(screen.getByText("That doesn't look like a link yet. It should start with https://")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Open" })).toBeDisabled();
    expect(screen.getByPlaceholderText("Night Ferry MIX")).toBeInTheDocument();
    rerender(<MoodMix title="Night Ferry" playlist={{ url: "https://x.com/l", label: "" }} onPlaylist={vi.fn()} focusLink say={vi.fn()} />);
    expect(screen.getByLabelText("PLAYLIST LINK · ANY SERVICE")).toHaveFocus();
    expect(screen.getByRole("button", { name: "Open" })).toBeEnabled();
  });

  test.each([
    ["the next picture", 0, () => screen.getByRole("button", { name: "See picture 1 whole" })],
    ["the add tile, after the last picture,", 1, () => screen.getByRole("button", { name: /add/i })],
  ])("a picture deleted from its menu hands the focus to %s", async (_name, deleted, next) => {
    function Board() {
      const [mood, setMood] = useState(pictures(2));
      return (
        <MoodBoard
          mood={mood}
          images={images}
          onAdd={vi.fn()}
          onMove={vi.fn()}
          onDelete={(id) => setMood((shown) => shown.filter((picture) => picture.id !== id).map((picture, position) => ({ ...picture, position })))}
        />
      );
    }
    const user = userEvent.setup();
    render(<Board />);
    screen.getByRole("button", { name: `More options for picture ${deleted + 1}` }).focus();
    await user.keyboard("{Enter}{Enter}{Enter}");
    expect(screen.getAllByRole("button", { name: /^See picture/ })).toHaveLength(1);
    await vi.waitFor(() => expect(next()).toHaveFocus());
  });
});
