// The one notice line of the interface: a notice replaces the one showing; an info notice goes
// by itself after INFO_NOTICE_MS, an error stays until it is dismissed or replaced. A standing
// notice (a failed save's, while the changes are not saved) is never lost to another: a notice
// that replaces it carries its text as a second line, and when that notice goes the standing one
// shows again, unless the user dismissed it.

/** How long an info notice stays. */
export const INFO_NOTICE_MS = 1600;

export type NoticeKind = "error" | "info";

/** A notice about the open notebook goes when that notebook is closed or another takes its place. */
export type NoticeScope = "notebook";

export interface Notice {
  text: string;
  kind: NoticeKind;
  scope?: NoticeScope;
  /** The standing notice's text, shown under this notice's own (the changes are not saved). */
  standing?: string;
}

export class NoticeLine {
  private shown: Notice | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private standing: Notice | null = null;
  private standingDismissed = false;

  /** `onChange` hears every change of the notice (null: none). */
  constructor(private readonly onChange: (notice: Notice | null) => void) {}

  get notice(): Notice | null {
    return this.shown;
  }

  /** Shows a notice in place of the current one (with the standing notice's text under it). */
  say(text: string, kind: NoticeKind = "error", scope?: NoticeScope): void {
    this.show(this.withStanding(scope === undefined ? { text, kind } : { text, kind, scope }));
  }

  /** Makes the notice showing now the standing one, until `sit`. */
  stand(): void {
    this.standing = this.shown;
    this.standingDismissed = false;
  }

  /** The standing notice is over: it goes if it shows, and its line goes from the notice showing. */
  sit(): void {
    const standing = this.standing;
    this.standing = null;
    if (standing === null || this.shown === null) return;
    if (this.shown === standing) this.show(null);
    else if (this.shown.standing !== undefined) this.show(this.withStanding({ ...this.shown }));
  }

  /** Removes the notice showing; the standing notice shows again unless it was the one removed. */
  dismiss(): void {
    if (this.standing !== null && this.shown === this.standing) this.standingDismissed = true;
    this.show(this.afterNotice());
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
        if (this.shown === notice) this.show(this.afterNotice());
      }, INFO_NOTICE_MS);
    }
  }

  /** What shows once a notice goes: the standing notice, unless the user dismissed it. */
  private afterNotice(): Notice | null {
    return this.standingDismissed ? null : this.standing;
  }

  /** The notice with the standing notice's text as its second line, while one stands. */
  private withStanding(notice: Notice): Notice {
    delete notice.standing;
    return this.standing === null ? notice : { ...notice, standing: this.standing.text };
  }

  private stopTimer(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }
}
