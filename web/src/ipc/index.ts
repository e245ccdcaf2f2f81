// The page side of the bridge to the native host.
export { invoke, listen, listenUntilStopped, NO_HOST_MESSAGE } from "./bridge";
export type { HostBridge, EventHandler } from "./bridge";
export { openDialog, saveDialog } from "./dialog";
export type { DialogFilter, OpenDialogOptions, SaveDialogOptions } from "./dialog";
export { logOpenerFailure, openUrl, revealItemInDir } from "./opener";
export { appVersion, takeRestartMark } from "./app";
export { logicalWorkAreaHeight, mainWindow, withMainWindow, currentWorkAreaHeight } from "./window";
export type { Monitor, PhysicalPosition, PhysicalSize, SizeValue } from "./window";
export { sendFeedback } from "./commands";
export { listenToMenu, setMenuStyle, type MenuKeys } from "./menu";
