import { act, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useCallback, useState } from "react";
import { expect, test, vi } from "vitest";
import { driveClock } from "../../test/support/drivenClock";
import type { Story } from "../book";
import { TYPING_PAUSE_MS } from "../book/heldEdits";
import { syncStory } from "../book/story";
import { interfaceText } from "../text";
import { StoryPage } from "./StoryPage";
import { ownersPerTest } from "../../test/support/pageOwners";

const { owners, render } = ownersPerTest();

const story = (sentence: string, twoSentences = "", paragraph = ""): Story => ({ sentence, twoSentences, paragraph, firstLine: "" });

// The page as the App holds it: every change goes through syncStory.
function Holder({ initial, initialStep, onDone = () => undefined, seen }: { initial: Story; initialStep: number; onDone?: () => void; seen: (s: Story, step: number) => void }) {
  const [current, setCurrent] = useState(initial);
  const [step, setStep] = useState(initialStep);
  seen(current, step);
  const onChange = useCallback((patch: Partial<Story>) => setCurrent((before) => syncStory(before, patch)), []);
  return (
    <StoryPage
      story={current}
      step={step}
      onChange={onChange}
      onStep={setStep}
      onTab={() => undefined}
      builtPages={[1, 2, 3, 4, 5]}
      onDone={onDone}
    />
  );
}

function renderStory(initial: Story, initialStep = 0, onDone = vi.fn()) {
  const seen = vi.fn();
  render(<Holder initial={initial} initialStep={initialStep} onDone={onDone} seen={seen} />);
  const last = () => seen.mock.calls[seen.mock.calls.length - 1] as [Story, number];
  return { last, onDone };
}

const openField = () => document.getElementById("story-step") as HTMLTextAreaElement;

test("Keep going fills the empty next step with the sentence and a space, the caret after it", async () => {
  const user = userEvent.setup();
  const { last } = renderStory(story("A girl finds a map."));
  await user.click(screen.getByRole("button", { name: "Keep going" }));
  expect(last()).toEqual([story("A girl finds a map.", "A girl finds a map. "), 1]);
  expect(openField()).toHaveFocus();
  expect(openField().value).toBe("A girl finds a map. ");
  expect(openField().selectionStart).toBe("A girl finds a map. ".length);
  await user.keyboard("It leads home.");
  await waitFor(() => expect(last()[0]).toEqual(story("A girl finds a map.", "A girl finds a map. It leads home.")));
});

test("the paragraph's label jumps there and fills it from the latest earlier step with text", async () => {
  const user = userEvent.setup();
  const { last } = renderStory(story("A girl finds a map."));
  await user.click(screen.getByRole("button", { name: "IN A PARAGRAPH" }));
  // The filled paragraph passes through syncStory, which recomputes the shorter steps from it.
  expect(last()).toEqual([story("A girl finds a map.", "A girl finds a map.", "A girl finds a map. "), 2]);
});

test("moving backward changes no text; Ctrl+Enter on the last step is done", async () => {
  const user = userEvent.setup();
  const before = story("A.", "A. B.", "A. B. C.");
  const { last, onDone } = renderStory(before, 2);
  await user.click(screen.getByRole("button", { name: "IN A SENTENCE" }));
  expect(last()).toEqual([before, 0]);
  await user.click(screen.getByRole("button", { name: "IN A PARAGRAPH" }));
  expect(last()).toEqual([before, 2]);
  await user.click(openField());
  await user.keyboard("{Control>}{Enter}{/Control}");
  expect(onDone).toHaveBeenCalledOnce();
  expect(last()[0]).toEqual(before);
});

test.each([
  [story("A girl."), "A girl.", ""],
  [story("A girl.", "A girl. A map."), "A girl. A map.", "is-two"],
  [story("A girl.", "A girl. A map.", "A girl. A map. Home."), "A girl. A map. Home.", "is-paragraph"],
])("the nutshell shows the latest step with text", (given, shown, size) => {
  renderStory(given);
  const nutshell = screen.getByRole("textbox", { name: "IN A NUTSHELL" });
  expect(nutshell).toHaveValue(shown);
  expect(nutshell.className).toBe(`story-sentence${size ? ` ${size}` : ""}`);
});

test("the nutshell keeps editing its step while focused, even when it turns blank", async () => {
  const user = userEvent.setup();
  const { last } = renderStory(story("A girl.", "A girl. A map."));
  const nutshell = screen.getByRole("textbox", { name: "IN A NUTSHELL" });
  await user.clear(nutshell);
  expect(last()[0]).toEqual(story("A girl.", ""));
  await user.type(nutshell, "New.");
  expect(last()[0]).toEqual(story("New.", "New."));
});

test("the nutshell follows what is typed in a step, the lead of the text it shows changing with it", async () => {
  const user = userEvent.setup();
  renderStory(story("A girl finds a map.", "A girl finds a map. It leads home.", "A girl finds a map. It leads home. She goes."));
  const nutshell = screen.getByRole("textbox", { name: "IN A NUTSHELL" });
  await user.clear(openField());
  await user.type(openField(), "A boy finds a map.");
  // It follows on the frame after the one that shows the key.
  await waitFor(() => expect(nutshell).toHaveValue("A boy finds a map. It leads home. She goes."));
});

test("a key typed in the open step draws that step again alone, and the nutshell follows it", async () => {
  const user = userEvent.setup();
  renderStory(story("A girl."));
  // Each step reads its words when it is drawn.
  const words = interfaceText.story.steps;
  const drawn: number[] = [];
  const counting = new Proxy(words, {
    get: (target, name, receiver) => {
      if (typeof name === "string" && /^\d+$/.test(name)) drawn.push(Number(name));
      return Reflect.get(target, name, receiver) as unknown;
    },
  });
  Object.defineProperty(interfaceText.story, "steps", { value: counting, configurable: true, writable: true });
  try {
    await user.type(openField(), "!");
  } finally {
    Object.defineProperty(interfaceText.story, "steps", { value: words, configurable: true, writable: true });
  }
  expect(new Set(drawn)).toEqual(new Set([0]));
  await waitFor(() => expect(screen.getByRole("textbox", { name: "IN A NUTSHELL" })).toHaveValue("A girl.!"));
});

test("a step's text reaches the book once typing pauses, or at once when the held edits are written; the nutshell and a finished step follow it as typed", async () => {
  // However long the keys take to type, typing does not pause between them.
  const user = driveClock();
  const { last } = renderStory(story("A girl.", "A girl. A map."), 1);
  await user.clear(openField());
  await user.type(openField(), "A boy. A map.");
  act(() => {
    vi.advanceTimersByTime(TYPING_PAUSE_MS - 1);
  });
  // Not in the book yet: shown as typed.
  expect(last()[0]).toEqual(story("A girl.", "A girl. A map."));
  expect(screen.getByRole("textbox", { name: "IN A NUTSHELL" })).toHaveValue("A boy. A map.");
  expect(screen.getByRole("button", { name: "A boy." })).toBeInTheDocument();
  act(() => {
    vi.advanceTimersByTime(1);
  });
  expect(last()[0]).toEqual(story("A boy.", "A boy. A map."));
  await user.type(openField(), " Home.");
  act(() => owners().session.held.writeAll());
  expect(last()[0]).toEqual(story("A boy.", "A boy. A map. Home."));
  // Then typing pauses, and nothing more is written.
  const seen = last();
  act(() => {
    vi.advanceTimersByTime(2 * TYPING_PAUSE_MS);
  });
  expect(last()).toBe(seen);
});
