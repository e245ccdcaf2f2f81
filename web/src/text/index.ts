// The interface's texts and their fill rule.
export { interfaceText, buildInterfaceText, FEEDBACK_ADDRESS } from "./interfaceText";
export type { BuiltInOutline, InterfaceText, OutlinePart, StoryStepText, StyleChoice, TextRun } from "./interfaceText";
export { fillTemplate } from "./fillTemplate";
export type { TemplateValue } from "./fillTemplate";
export { IS_WINDOWS, OPTION_KEY } from "./platform";
