// Every screen, dialog and pop-up of writing in a notebook (the mood page, the notes, the
// templates, the board, focus mode, the menu's dialogs, a failed save and the question before
// leaving) on a large screen: the page at 1920 × 992 (a 1920 × 1080 work area less the title and
// menu bars). See support/every_screen.mjs for what each must get right.
import { everyScreen } from "./support/every_screen.mjs";

everyScreen(1920, 992, "writing");
