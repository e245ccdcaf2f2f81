// The writing history as `book_work_record` hands it out: the chain's check, every record's time,
// kind, path and counts, and the head.

export interface HistoryCheck {
  entries: number;
  intact: boolean;
  broken_at: number | null;
}

export interface WorkRecordEntry {
  at: string;
  kind: string;
  path: string;
  added: number;
  removed: number;
  characters: number;
  reason: string | null;
}

/** The reply of `book_work_record`. */
export interface WorkRecord {
  check: HistoryCheck;
  entries: WorkRecordEntry[];
  head: string | null;
}

/** A record's count as a number of characters: 0 for anything but a finite number, never below 0. */
export function count(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) ? Math.max(0, value) : 0;
}
