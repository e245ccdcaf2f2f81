import { act, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { defaultBook, newCastMember, newMoodPicture, type BookDocument } from "../book";
import { fittedPictureHeight, FocusWindow, PICTURE_ROTATE_MS } from "./FocusWindow";
import { ownersPerTest } from "../../test/support/pageOwners";

const { render } = ownersPerTest();

beforeEach(() => {
  // A tall screen: the panel fits with the full picture.
  Object.defineProperty(window.screen, "availHeight", { value: 2000, configurable: true });
  vi.useFakeTimers();
  localStorage.clear();
});
afterEach(() => vi.useRealTimers());

function book(pictures: number, fields: Partial<BookDocument> = {}): BookDocument {
  const mood = Array.from({ length: pictures }, (_, i) => ({ ...newMoodPicture(`pic${i}`), position: i }));
  const images = Object.fromEntries(mood.map((m, i) => [m.image, `blob:picture-${i}`]));
  return { ...defaultBook(3), workingTitle: "Night Ferry", mood, images, ...fields };
}

const shownPicture = () => (screen.getByRole("img", { name: /^Picture/ }) as HTMLImageElement).getAttribute("src");

describe("the panel", () => {
  test("three pictures change every 30 s in list order, 1 of 3 … 3 of 3, then 1 of 3 again", () => {
    render(<FocusWindow draft={book(3)} onExpand={vi.fn()} say={vi.fn()} />);
    const seen = [];
    for (let i = 0; i < 4; i++) {
      seen.push([shownPicture(), screen.getByText(/of 3$/).textContent]);
      act(() => {
        vi.advanceTimersByTime(PICTURE_ROTATE_MS);
      });
    }
    expect(seen).toEqual([
      ["blob:picture-0", "1 of 3"],
      ["blob:picture-1", "2 of 3"],
      ["blob:picture-2", "3 of 3"],
      ["blob:picture-0", "1 of 3"],
    ]);
  });

  test("adding a picture starts again at the first; one picture has no count and no rotation", () => {
    const onExpand = vi.fn();
    const { rerender } = render(<FocusWindow draft={book(2)} onExpand={onExpand} say={vi.fn()} />);
    act(() => {
      vi.advanceTimersByTime(PICTURE_ROTATE_MS);
    });
    expect(shownPicture()).toBe("blob:picture-1");
    rerender(<FocusWindow draft={book(3)} onExpand={onExpand} say={vi.fn()} />);
    expect(shownPicture()).toBe("blob:picture-0");
    rerender(<FocusWindow draft={book(1)} onExpand={onExpand} say={vi.fn()} />);
    act(() => {
      vi.advanceTimersByTime(PICTURE_ROTATE_MS);
    });
    expect(shownPicture()).toBe("blob:picture-0");
    expect(screen.queryByText(/of 1$/)).toBeNull();
  });

  test("chips, the picture, the cassette and the tools ask for their place in the notebook", () => {
    const onExpand = vi.fn();
    const named = { ...newCastMember(), name: " Ada " };
    const nameless = newCastMember();
    const pictured = { ...newCastMember(), image: "pic0" };
    render(<FocusWindow draft={book(1, { cast: [named, nameless, pictured], vowlet: "Simplify." })} onExpand={onExpand} say={vi.fn()} />);
    expect(screen.getByText("SIMPLIFY.")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Ada" }));
    fireEvent.click(screen.getByRole("button", { name: "Unnamed" }));
    fireEvent.click(screen.getByRole("button", { name: "Picture 1" }));
    fireEvent.click(screen.getByRole("button", { name: "Add a playlist link below" }));
    fireEvent.click(screen.getByRole("button", { name: "Back to the full Notebook" }));
    expect(onExpand.mock.calls.map(([target]) => target)).toEqual([
      { to: "cast", id: named.id },
      { to: "cast", id: pictured.id },
      { to: "mood" },
      { to: "mood", link: true },
      { to: "back" },
    ]);
  });

  test("collapsing leaves the bar, the vowlet and the slim clock", () => {
    render(<FocusWindow draft={book(0, { vowlet: "Simplify." })} onExpand={vi.fn()} say={vi.fn()} />);
    expect(screen.getByRole("button", { name: "Add pictures on the Mood Board" })).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Show less" }));
    expect(screen.queryByRole("button", { name: "Add pictures on the Mood Board" })).toBeNull();
    expect(screen.getByText("SIMPLIFY.")).toBeInTheDocument();
    expect(document.querySelector(".focus-clock.is-slim")).not.toBeNull();
    expect(screen.getByRole("button", { name: "Show everything" })).toBeInTheDocument();
  });
});

test.each([
  [700 + 90, 700, 160],
  [700 + 300, 700, 70],
  [650, 700, 250],
])("a panel %i px high with the full picture in %i usable px gets a picture of %i px", (full, usable, picture) => {
  expect(fittedPictureHeight(full, usable)).toBe(picture);
});
