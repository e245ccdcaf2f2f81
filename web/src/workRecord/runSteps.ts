// The steps of one Show Your Work run, marked on the page's performance timeline
// ("record-of-work:begin", "…:flushed", "…:record", "…:pdf" …) for the benchmarks and for anyone
// profiling a run. Nothing reads them in the program.

/** Marks the end of `step`; "begin" starts a run and clears the marks of the last one. */
export function markStep(step: string): void {
  if (typeof performance === "undefined" || typeof performance.mark !== "function") return;
  if (step === "begin") {
    for (const entry of performance.getEntriesByType("mark")) {
      if (entry.name.startsWith("record-of-work:")) performance.clearMarks(entry.name);
    }
  }
  performance.mark(`record-of-work:${step}`);
}
