// The age text of a recent notebook on the start screen ("opened 3 days ago").

import { fillTemplate, interfaceText } from "../text";

const DAY_MS = 24 * 60 * 60 * 1000;

function longDate(date: Date): string {
  const options: Intl.DateTimeFormatOptions = { year: "numeric", month: "long", day: "numeric" };
  try {
    return date.toLocaleDateString(undefined, options);
  } catch {
    return date.toLocaleDateString("en-US", options);
  }
}

// Counts whole 24-hour periods since `openedAt` (not calendar days); "" when it is not a time.
export function openedAgo(openedAt: string, now: Date = new Date()): string {
  const opened = Date.parse(openedAt);
  if (Number.isNaN(opened)) return "";
  const texts = interfaceText.ui.start.opened;
  const days = Math.floor((now.getTime() - opened) / DAY_MS);
  if (days <= 0) return texts.today;
  if (days === 1) return texts.yesterday;
  if (days <= 13) return fillTemplate(texts.days, { n: days });
  if (days <= 41) return fillTemplate(texts.weeks, { n: Math.round(days / 7) });
  return fillTemplate(texts.longAgo, { date: longDate(new Date(opened)) });
}
