// Every screen, dialog and pop-up of writing in a notebook (the mood page, the notes, the
// templates, the board, focus mode, the menu's dialogs, a failed save and the question before
// leaving) on a laptop's screen: the page at 1366 × 680 (a 1366 × 768 work area less the title and
// menu bars). See support/every_screen.mjs for what each must get right.
import { everyScreen } from "./support/every_screen.mjs";

everyScreen(1366, 680, "writing");
