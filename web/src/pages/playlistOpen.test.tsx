// Opening the playlist from each place that offers it: the link goes to the system opener, and
// an opener that fails is reported on the notice line in its own words.
import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { ReactElement } from "react";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import { defaultBook, type BookDocument } from "../book";
import { Board, type BoardProps } from "./Board";
import { FocusWindow } from "./FocusWindow";
import { MoodPage } from "./MoodPage";
import type { Say } from "./moodPlaylist";
import { ownersPerTest } from "../../test/support/pageOwners";

const { render } = ownersPerTest();

const LINK = "https://music.example.com/list/1";
const book: BookDocument = { ...defaultBook(2), workingTitle: "Night Ferry", playlist: { url: LINK, label: "Tide" } };

const places: [string, (say: Say) => ReactElement, string][] = [
  [
    "the mood page's Open button",
    (say) => (
      <MoodPage
        title={book.workingTitle}
        mood={[]}
        playlist={book.playlist}
        images={{}}
        focusLink={false}
        onAddPictures={vi.fn()}
        onMove={vi.fn()}
        onDelete={vi.fn()}
        onPlaylist={vi.fn()}
        onDone={vi.fn()}
        onTab={vi.fn()}
        builtPages={[1, 2, 3, 4, 5]}
        say={say}
      />
    ),
    "Open",
  ],
  [
    "the board's cassette",
    (say) => {
      const on = Object.fromEntries(
        ["onEditVowlet", "onRename", "onAuthor", "onStory", "onMood", "onCast", "onWorld", "onAddPictures", "onMoveMood", "onMoveCast", "onMoveWorld"].map(
          (name) => [name, vi.fn()],
        ),
      ) as unknown as Omit<BoardProps, "draft" | "say">;
      return <Board draft={book} {...on} say={say} />;
    },
    "Open playlist: Tide",
  ],
  ["the focus window's cassette", (say) => <FocusWindow draft={book} onExpand={vi.fn()} say={say} />, "Open playlist: Tide"],
];

let host: HostDouble;
beforeEach(() => {
  Object.defineProperty(window.screen, "availHeight", { value: 2000, configurable: true });
});
afterEach(() => host.remove());

describe.each(places)("%s", (_, page, button) => {
  test("hands the link to the system opener and says nothing when it opens", async () => {
    host = installHostDouble(() => null);
    const say = vi.fn();
    render(page(say));
    await userEvent.click(screen.getByRole("button", { name: button }));
    await waitFor(() => expect(host.calls.filter((c) => c.command === "plugin:opener|open_url")).toEqual([
      { command: "plugin:opener|open_url", args: { url: LINK } },
    ]));
    expect(say).not.toHaveBeenCalled();
  });

  test("says in plain words that the link could not be opened, and logs the opener's own", async () => {
    host = installHostDouble((command) => {
      if (command === "plugin:opener|open_url") throw new Error("Launcher xdg-open failed with exit status 3");
      return null;
    });
    const log = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const say = vi.fn();
    render(page(say));
    await userEvent.click(screen.getByRole("button", { name: button }));
    await waitFor(() => expect(say).toHaveBeenCalledWith("No program on this computer could open this link.", "error"));
    expect(say).toHaveBeenCalledTimes(1);
    expect(log).toHaveBeenCalledWith(expect.stringContaining("Launcher xdg-open failed with exit status 3"));
    log.mockRestore();
  });
});
