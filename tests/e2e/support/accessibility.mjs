// What assistive technology would meet on the page as it is shown: axe-core's rules (the WCAG 2
// levels A and AA and its best practices) run inside the page, less what the program keeps on
// purpose (KEPT, below).
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";

const axeSource = readFile(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

/**
 * What axe-core reports that the program keeps as it is: [rule, the elements it may be reported
 * on (a CSS selector), why it stays]. This list is the one place for them.
 */
export const KEPT = [
  ["color-contrast", ".start-byline, .start-recent-meta", "the colour tokens are fixed by the design"],
  [
    "label-content-name-mismatch",
    ".board-vowlet, .board-mix, .focus-window-mix, .fresh-author, .fresh-wip, .board-author",
    "these buttons are named for what they do or hold (\"Change vowlet\", \"Open playlist: …\", \"Author\"), not by the words they show",
  ],
  ["nested-interactive", ".mood-tile", "a mood picture's tile carries its own card menu button"],
  ["aria-required-children", ".card-menu-popup", "a card menu asks its delete question (an alert dialog) in place of its items"],
  ["region", ".card-menu-popup, .slash-menu", "the card menu and the slash menu are drawn over the page, outside its landmarks"],
  [
    "page-has-heading-one",
    "html:has(.screen.start, .story-screen, .cast-name, input.fresh-title-input)",
    "the start screen, the story's steps and a card's own page have no heading of level one, and the cover's heading is a field while the title is edited",
  ],
];

/**
 * Runs axe-core on the whole document and returns what it found outside KEPT, one text per rule
 * and element ("rule on selector: what is wrong").
 */
export async function accessibilityProblems(driver) {
  if (!(await driver.executeScript("return typeof window.axe === 'object'"))) {
    await driver.executeScript(`${await axeSource}\n;window.axe = axe;`);
  }
  const found = await driver.executeAsyncScript(
    `const [kept, done] = arguments;
     axe.run(document, { resultTypes: ["violations"] }).then(
       (result) =>
         done(
           result.violations.flatMap((violation) =>
             violation.nodes
               .filter((node) => {
                 const element = node.target.length === 1 ? document.querySelector(node.target[0]) : null;
                 return !kept.some(([rule, selector]) => rule === violation.id && element?.matches(selector));
               })
               .map((node) => violation.id + " on " + node.target.join(" ") + ": " + (node.failureSummary ?? violation.help).replace(/\\s+/g, " ")),
           ),
         ),
       (error) => done(["axe-core failed: " + String(error)]),
     );`,
    KEPT,
  );
  return found;
}
