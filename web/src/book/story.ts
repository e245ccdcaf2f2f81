// The story told in three linked steps: a sentence, two sentences, a paragraph. A longer step
// follows every change of a shorter one in its lead only; a shorter step is recomputed whole
// from every change of a longer one. Used by the story page, the notes page's paragraph line
// and the App, which applies `syncStory` to every story change.

import type { Story } from "./document";
import { shownStory } from "./readable";
import { isRecord } from "./stored";
import { trimSpace, WHITE_SPACE_CLASS } from "./text";

/** The step keys in order; the document's `storyStep` indexes this list. */
export const STORY_STEPS = ["sentence", "twoSentences", "paragraph"] as const;
export type StoryStepKey = (typeof STORY_STEPS)[number];

/** The open step for a stored `storyStep`: a whole number 0 to 2; anything else opens step 0. */
export function openStoryStep(stored: unknown): number {
  return typeof stored === "number" && Number.isInteger(stored) && stored >= 0 && stored < STORY_STEPS.length ? stored : 0;
}

/** What splits sentences: the platform's segmenter, or null for the pattern below. */
export interface SentenceSegmenter {
  segment(text: string): Iterable<{ segment: string }>;
}

/** The platform's English sentence segmentation, or null where the web view has none. */
export function platformSegmenter(): SentenceSegmenter | null {
  const Segmenter = (Intl as { Segmenter?: typeof Intl.Segmenter }).Segmenter;
  return Segmenter ? new Segmenter("en", { granularity: "sentence" }) : null;
}

const defaultSegmenter = platformSegmenter();

const WS = `[${WHITE_SPACE_CLASS}]`;
// A run of characters other than the terminators, then terminators with closing marks and white
// space after them, or the end of the text.
const SENTENCE = new RegExp(`[^.!?…]+(?:[.!?…]+["'”’)]*${WS}*|$)`, "g");

/** The text's sentences, each with its trailing white space; none for blank text. */
export function splitSentences(text: string, segmenter: SentenceSegmenter | null = defaultSegmenter): string[] {
  if (trimSpace(text) === "") return [];
  if (segmenter) return Array.from(segmenter.segment(text), (part) => part.segment);
  const pieces = text.match(SENTENCE);
  return pieces && pieces.length > 0 ? pieces : [text];
}

/** The first n sentences of the text, joined and trimmed. */
export function firstSentences(text: string, n: number, segmenter?: SentenceSegmenter | null): string {
  return trimSpace(splitSentences(text, segmenter).slice(0, n).join(""));
}

const LEADING_SPACE = new RegExp(`^${WS}+`);
const STARTS_WITH_SPACE = new RegExp(`^${WS}`);
const ENDS_WITH_SPACE = new RegExp(`${WS}$`);

/**
 * The longer text with its lead (the old shorter text, or else its first n sentences) replaced
 * by the new shorter text; a blank longer text is returned as it is.
 */
export function replaceLeading(
  longer: string,
  oldShorter: string,
  n: number,
  newShorter: string,
  segmenter?: SentenceSegmenter | null,
): string {
  if (trimSpace(longer) === "") return longer;
  const lead = trimSpace(oldShorter);
  const body = longer.replace(LEADING_SPACE, "");
  const rest =
    lead !== "" && body.startsWith(lead)
      ? body.slice(lead.length)
      : splitSentences(longer, segmenter).slice(n).join("");
  const shorter = trimSpace(newShorter);
  if (trimSpace(rest) !== "") return STARTS_WITH_SPACE.test(rest) ? shorter + rest : `${shorter} ${rest}`;
  return ENDS_WITH_SPACE.test(longer) ? `${shorter} ` : shorter;
}

/** The story with the patch applied and the other steps linked to the step it changed. */
export function syncStory(story: Story, patch: Partial<Story>, segmenter?: SentenceSegmenter | null): Story {
  const merged: Story = { ...story, ...patch };
  const key = STORY_STEPS.find((step) => Object.hasOwn(patch, step));
  if (key === undefined) return merged;
  const text = patch[key] ?? "";
  if (trimSpace(text) === "") return merged;
  switch (key) {
    case "paragraph":
      return { ...merged, sentence: firstSentences(text, 1, segmenter), twoSentences: firstSentences(text, 2, segmenter) };
    case "twoSentences":
      return {
        ...merged,
        sentence: firstSentences(text, 1, segmenter),
        paragraph: replaceLeading(story.paragraph, story.twoSentences, 2, text, segmenter),
      };
    case "sentence":
      return {
        ...merged,
        twoSentences: replaceLeading(story.twoSentences, story.sentence, 1, text, segmenter),
        paragraph: replaceLeading(story.paragraph, story.sentence, 1, text, segmenter),
      };
  }
}

/**
 * The stored story after an edit of the page (`syncStory` of the story as the pages read it):
 * a story that is not a record becomes the story the edit writes; a step stored as something
 * other than a text stays as stored unless the edit wrote it or linked it to the step it changed.
 */
export function editStory(stored: unknown, patch: Partial<Story>): Story {
  const shown = shownStory(stored);
  const next = syncStory(shown, patch);
  if (shown === stored || !isRecord(stored)) return next;
  const kept: Story = { ...next };
  for (const key of STORY_STEPS) {
    if (!Object.hasOwn(patch, key) && next[key] === shown[key]) kept[key] = stored[key] as string;
  }
  return kept;
}
