// The platform facts that the interface's texts and keys depend on, fixed when the page loads.

const userAgent = typeof navigator !== "undefined" ? navigator.userAgent : "";

/** True when the web view's user-agent text names Windows. */
export const IS_WINDOWS: boolean = userAgent.includes("Windows");

/**
 * The name of the modifier key shown in hints: "Option" on a Mac keyboard, "Alt" everywhere else
 * (Windows and Linux keyboards label that key Alt).
 */
export const OPTION_KEY: string = /Macintosh|Mac OS X/.test(userAgent) ? "Option" : "Alt";

/** The name of the command key shown in hints: "Command" on a Mac keyboard, "Ctrl" everywhere else. */
export const MOD_KEY: string = /Macintosh|Mac OS X/.test(userAgent) ? "Command" : "Ctrl";
