// Reading the history's time texts: an ISO-8601 time with a zone, as the page writes it, to an
// instant. Anything else is not a time, and the summary leaves its record out.

/** A moment in time, as milliseconds since the epoch. */
export type Instant = number;

// An ISO-8601 time with a zone: the page writes "2025-03-05T09:05:00.000Z"; a fraction of any
// length and a numeric offset are read too. Anything else is not a time.
const TIME_TEXT = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,9}))?)?(Z|[+-]\d{2}:\d{2})$/;

/** The instant of a time text, or null when the text is not a valid ISO-8601 time with a zone. */
export function parseTimeText(text: unknown): Instant | null {
  if (typeof text !== "string") return null;
  const m = TIME_TEXT.exec(text);
  if (!m) return null;
  const [year, month, day, hour, minute] = [m[1], m[2], m[3], m[4], m[5]].map(Number) as [
    number,
    number,
    number,
    number,
    number,
  ];
  const second = m[6] === undefined ? 0 : Number(m[6]);
  const millis = m[7] === undefined ? 0 : Math.floor(Number(`0.${m[7]}`) * 1000);
  if (month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59) return null;
  const daysInMonth = new Date(Date.UTC(2001, month, 0)).getUTCDate() + (month === 2 ? leapDay(year) : 0);
  if (day < 1 || day > daysInMonth) return null;
  let offset = 0;
  const zone = m[8] as string;
  if (zone !== "Z") {
    const zoneHours = Number(zone.slice(1, 3));
    const zoneMinutes = Number(zone.slice(4, 6));
    if (zoneHours > 23 || zoneMinutes > 59) return null;
    offset = (zone[0] === "-" ? -1 : 1) * (zoneHours * 60 + zoneMinutes) * 60_000;
  }
  const utc = new Date(0);
  utc.setUTCFullYear(year, month - 1, day);
  utc.setUTCHours(hour, minute, second, millis);
  return utc.getTime() - offset;
}

function leapDay(year: number): number {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0 ? 1 : 0;
}
