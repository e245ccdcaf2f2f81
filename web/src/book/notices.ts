// The one notice line of the interface: a notice replaces the one showing; an info notice goes
// by itself after INFO_NOTICE_MS, an error stays until it is dismissed or replaced.

/** How long an info notice stays. */
export const INFO_NOTICE_MS = 1600;

export type NoticeKind = "error" | "info";

/** A notice about the open notebook goes when that notebook is closed or another takes its place. */
export type NoticeScope = "notebook";

export interface Notice {
  text: string;
  kind: NoticeKind;
  scope?: NoticeScope;
}

export class NoticeLine {
  private shown: Notice | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;

  /** `onChange` hears every change of the notice (null: none). */
  constructor(private readonly onChange: (notice: Notice | null) => void) {}

  get notice(): Notice | null {
    return this.shown;
  }

  /** Shows a notice in place of the current one. */
  say(text: string, kind: NoticeKind = "error", scope?: NoticeScope): void {
    this.show(scope === undefined ? { text, kind } : { text, kind, scope });
  }

  dismiss(): void {
    this.show(null);
  }

  /** Stops the info timer (the owner is going away). */
  dispose(): void {
    this.stopTimer();
  }

  private show(notice: Notice | null): void {
    this.stopTimer();
    this.shown = notice;
    this.onChange(notice);
    if (notice?.kind === "info") {
      this.timer = setTimeout(() => {
        this.timer = null;
        if (this.shown === notice) this.show(null);
      }, INFO_NOTICE_MS);
    }
  }

  private stopTimer(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }
}
