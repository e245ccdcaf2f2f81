// How the Record of Work writes dates, clock times and figures: in the computer's local time zone,
// with month and weekday names from our own US-English tables, so the output is the same in every
// web engine and locale.

import type { Instant } from "./timeText";

/** A month of the calendar. */
export interface CalendarMonth {
  year: number;
  /** 0 for January to 11 for December. */
  month: number;
}

/** Characters to a word in every word figure. */
export const CHARS_PER_WORD = 6;

const MONTHS = [
  "January",
  "February",
  "March",
  "April",
  "May",
  "June",
  "July",
  "August",
  "September",
  "October",
  "November",
  "December",
] as const;
const MONTHS_SHORT = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"] as const;
const WEEKDAYS_SHORT = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"] as const;

function asDate(instant: Instant | Date): Date {
  return instant instanceof Date ? instant : new Date(instant);
}

function pad(n: number, width: number): string {
  return String(n).padStart(width, "0");
}

/** A whole number with a comma every three digits (1,234,567). */
export function groupDigits(n: number): string {
  const whole = Math.trunc(n);
  const digits = String(Math.abs(whole));
  let out = "";
  for (let i = 0; i < digits.length; i++) {
    if (i > 0 && (digits.length - i) % 3 === 0) out += ",";
    out += digits[i];
  }
  return whole < 0 ? `-${out}` : out;
}

/** The local date of an instant as "2025-03-05". */
export function dayKey(instant: Instant | Date): string {
  const d = asDate(instant);
  return `${pad(d.getFullYear(), 4)}-${pad(d.getMonth() + 1, 2)}-${pad(d.getDate(), 2)}`;
}

/** The local date of an instant as "Mar 5, 2025". */
export function longDate(instant: Instant | Date): string {
  const d = asDate(instant);
  return `${MONTHS_SHORT[d.getMonth()]} ${d.getDate()}, ${d.getFullYear()}`;
}

/** The local weekday and date of an instant as "Wed, Mar 5". */
export function weekdayDate(instant: Instant | Date): string {
  const d = asDate(instant);
  return `${WEEKDAYS_SHORT[d.getDay()]}, ${MONTHS_SHORT[d.getMonth()]} ${d.getDate()}`;
}

/** A calendar month's name and year, "March 2025". */
export function monthName(month: CalendarMonth): string {
  return `${MONTHS[month.month]} ${month.year}`;
}

function clock(d: Date): { time: string; mark: string } {
  const hours = d.getHours();
  const shown = hours % 12 === 0 ? 12 : hours % 12;
  return { time: `${shown}:${pad(d.getMinutes(), 2)}`, mark: hours < 12 ? "am" : "pm" };
}

/** The local clock span of a day's work: "9:05 am", "9:05–11:40 am" or "11:50 am–1:10 pm". */
export function timeSpan(first: Instant | Date, last: Instant | Date): string {
  const a = clock(asDate(first));
  const b = clock(asDate(last));
  if (a.mark === b.mark) return a.time === b.time ? `${a.time} ${a.mark}` : `${a.time}\u2013${b.time} ${a.mark}`;
  return `${a.time} ${a.mark}\u2013${b.time} ${b.mark}`;
}

/** Characters as a rounded number of words: halves up, and to the nearest ten from 100 on. */
export function words(characters: number): string {
  const chars = Math.max(0, Math.floor(characters));
  let w = Math.floor((chars + CHARS_PER_WORD / 2) / CHARS_PER_WORD);
  if (w >= 100) w = Math.floor((w + 5) / 10) * 10;
  return groupDigits(w);
}
