// Every screen, dialog and pop-up of making a notebook (the start screen, the cover, the vowlet,
// the story, the cast and the world) on a laptop's screen: the page at 1366 × 680 (a 1366 × 768
// work area less the title and menu bars). See support/every_screen.mjs for what each must get
// right.
import { everyScreen } from "./support/every_screen.mjs";

everyScreen(1366, 680, "making");
