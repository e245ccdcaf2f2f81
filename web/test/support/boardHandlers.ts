// The board's handlers as test doubles, for a board drawn on its own.
import { vi } from "vitest";
import type { BoardProps } from "../../src/pages/Board";

export function boardHandlers(): Omit<BoardProps, "draft"> {
  return {
    onEditVowlet: vi.fn(),
    onRename: vi.fn(),
    onAuthor: vi.fn(),
    onStory: vi.fn(),
    onMood: vi.fn(),
    onCast: vi.fn(),
    onWorld: vi.fn(),
    onAddPictures: vi.fn(),
    onMoveMood: vi.fn(),
    onMoveCast: vi.fn(),
    onMoveWorld: vi.fn(),
    say: vi.fn(),
  };
}
