// The shared style sheet and the notebook styles.
import "./index.css";

export { DEFAULT_STYLE, STYLE_IDS, applyNotebookStyle, isStyleId, styleAttribute } from "./notebookStyle";
export { setNotebookMenu } from "./notebookMenu";
export { FRAME_BOTTOM_URL, FRAME_TOP_URL, LOGO_URL } from "./pictures";
