// Text moved within one save: a large removal paired with an addition elsewhere of nearly the
// same size counts as neither added nor cut.

import { count, type WorkRecordEntry } from "./recordReply";

export const MOVE_MIN_CHARS = 200;
export const MOVE_TOLERANCE = 0.05;

/**
 * The entries of one save that are text cut in one place and put in another: each large removal
 * paired with an addition elsewhere of nearly the same size. Neither half counts as added or cut.
 */
export function findMovePairs(entries: readonly WorkRecordEntry[]): Set<WorkRecordEntry> {
  const paired = new Set<WorkRecordEntry>();
  const candidates = entries.filter((e) => count(e.removed) >= MOVE_MIN_CHARS);
  if (candidates.length === 0) return paired;
  candidates.sort((a, b) => count(b.removed) - count(a.removed));
  for (const candidate of candidates) {
    const removed = count(candidate.removed);
    const partner = entries.find(
      (e) =>
        !paired.has(e) &&
        e !== candidate &&
        e.path !== candidate.path &&
        count(e.added) > 0 &&
        Math.abs(count(e.added) - removed) <= MOVE_TOLERANCE * removed,
    );
    if (partner) {
      paired.add(candidate);
      paired.add(partner);
    }
  }
  return paired;
}

