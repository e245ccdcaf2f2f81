// What the vowlet screen may set: a picked preset, or the user's own words of at most eight.

import { countWords, trimSpace } from "../book";
import { interfaceText } from "../text";

export interface VowletPick {
  /** Index of the picked preset, or null. */
  preset: number | null;
  /** The own words as typed. */
  own: string;
}

export interface VowletChoice {
  count: number;
  tooLong: boolean;
  phrase: string;
  canSet: boolean;
}

const { presets, maxWords } = interfaceText.vowlet;

/** The screen's first state for the stored vowlet: its preset picked, or its words in the field. */
export function initialVowletPick(current: string | null, choices: readonly string[] = presets): VowletPick {
  if (current === null) return { preset: null, own: "" };
  const preset = choices.indexOf(current);
  return preset >= 0 ? { preset, own: "" } : { preset: null, own: current };
}

/** The phrase the pick stands for and whether it can be set (not empty, own words not too long). */
export function vowletChoice(pick: VowletPick, choices: readonly string[] = presets, most: number = maxWords): VowletChoice {
  const count = countWords(pick.own);
  const tooLong = count > most;
  const phrase = pick.preset !== null ? (choices[pick.preset] ?? "") : trimSpace(pick.own);
  const canSet = phrase !== "" && !(pick.preset === null && tooLong);
  return { count, tooLong, phrase, canSet };
}
