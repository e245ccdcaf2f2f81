// The open book: its document model and the controller that creates, opens and saves it.
export * from "./document";
export * from "./cards";
export * from "./ids";
export * from "./stored";
export * from "./text";
