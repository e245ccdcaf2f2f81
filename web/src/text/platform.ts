// The platform facts that the interface's texts and keys depend on, fixed when the page loads.

/** True when the web view's user-agent text names Windows. */
export const IS_WINDOWS: boolean =
  typeof navigator !== "undefined" && navigator.userAgent.includes("Windows");

/** The name of the modifier key shown in hints: "Alt" on Windows, else "Option". */
export const OPTION_KEY: string = IS_WINDOWS ? "Alt" : "Option";
