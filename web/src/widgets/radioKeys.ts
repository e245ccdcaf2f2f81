// The arrow keys of a radio group (the start screen's styles, the vowlet's presets): one tab stop
// for the group, the arrows move the choice along it and round from the last to the first.

const STEPS: Record<string, number> = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };

/** The index an arrow key moves the choice to from `at` among `count` (from none: the first or the last); null for any other key. */
export function radioStep(key: string, at: number, count: number): number | null {
  const step = STEPS[key];
  if (step === undefined || count === 0) return null;
  if (at < 0) return step > 0 ? 0 : count - 1;
  return (at + step + count) % count;
}

/** The tab stop of a group's radio at `index`: the chosen one's, or the first's when none is chosen. */
export function radioTabIndex(index: number, chosen: number): 0 | -1 {
  return index === (chosen < 0 ? 0 : chosen) ? 0 : -1;
}
