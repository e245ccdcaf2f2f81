// Every screen, dialog and pop-up of making a notebook (the start screen, the cover, the vowlet,
// the story, the cast and the world) on a large screen: the page at 1920 × 992 (a 1920 × 1080 work
// area less the title and menu bars). See support/every_screen.mjs for what each must get right.
import { everyScreen } from "./support/every_screen.mjs";

everyScreen(1920, 992, "making");
