import { expect, test } from "vitest";
import { openedAgo } from "./openedAgo";

const NOW = new Date("2026-03-20T09:00:00.000Z");
const HOUR = 60 * 60 * 1000;
const before = (hours: number) => new Date(NOW.getTime() - hours * HOUR).toISOString();

test.each([
  ["23 hours ago", before(23), "opened today"],
  ["in the future", before(-5), "opened today"],
  ["24 hours ago", before(24), "opened yesterday"],
  ["47 hours ago", before(47), "opened yesterday"],
  ["2 days ago", before(48), "opened 2 days ago"],
  ["13 days ago", before(13 * 24), "opened 13 days ago"],
  ["14 days ago", before(14 * 24), "opened 2 weeks ago"],
  ["17 days ago", before(17 * 24), "opened 2 weeks ago"],
  ["18 days ago", before(18 * 24), "opened 3 weeks ago"],
  ["41 days ago", before(41 * 24), "opened 6 weeks ago"],
  ["not a time", "yesterday-ish", ""],
  ["empty", "", ""],
])("%s reads %j", (_, openedAt, text) => {
  expect(openedAgo(openedAt, NOW)).toBe(text);
});

test("from 42 days on it gives the long date", () => {
  const opened = new Date(NOW.getTime() - 42 * 24 * HOUR);
  const date = opened.toLocaleDateString(undefined, { year: "numeric", month: "long", day: "numeric" });
  expect(openedAgo(opened.toISOString(), NOW)).toBe(`opened ${date}`);
  expect(date).toContain(String(opened.getFullYear()));
});
