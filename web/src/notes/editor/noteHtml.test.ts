import { describe, expect, test } from "vitest";
import type { Editor } from "@tiptap/core";
import { makeEditor } from "../../../test/support/testEditor";
import { noteHtml } from "./noteHtml";

let editor: Editor | null = null;

const load = (html: string) => {
  editor = makeEditor(html);
  return noteHtml(editor);
};

describe("the stored HTML", () => {
  test.each([
    ["empty note", ""],
    ["paragraph with escapes", "<p>Fish &amp; chips &lt;3 &gt; a&nbsp;b \"quoted\"</p>"],
    ["hinted empty paragraph", '<p data-hint="Who wants what?"></p>'],
    ["hint with quote and ampersand", '<p data-hint="A &amp; &quot;B&quot;">text</p>'],
    ["two empty paragraphs", "<p></p><p></p>"],
    ["heading then paragraph", "<h3>Act one</h3><p></p>"],
    ["line break", "<p>one<br>two</p>"],
    ["bulleted list", "<ul><li><p>a</p></li><li><p>b</p><ul><li><p>c</p></li></ul></li></ul><p></p>"],
    ["numbered list from 3", '<ol start="3"><li><p>a</p></li></ol><p></p>'],
    ["numbered list roman", '<ol type="i"><li><p>a</p></li></ol><p></p>'],
    [
      "checklist",
      '<ul data-type="taskList"><li data-checked="true" data-type="taskItem"><label><input type="checkbox" checked="checked"><span></span></label><div><p>done</p></div></li><li data-checked="false" data-type="taskItem"><label><input type="checkbox"><span></span></label><div><p>todo</p></div></li></ul><p></p>',
    ],
    ["open toggle", '<details open=""><summary>Title</summary><div data-type="detailsContent"><p>body</p></div></details><p></p>'],
    ["closed toggle", '<details><summary>Title</summary><div data-type="detailsContent"><p>body</p></div></details><p></p>'],
    ["marks nest strong em s u mark", "<p><strong><em><s><u><mark>all</mark></u></s></em></strong> plain</p>"],
  ])("%s round-trips byte for byte", (_name, html) => {
    expect(load(html)).toBe(html);
  });

  test.each([
    ["ol type 1 is dropped", '<ol type="1" start="1"><li><p>a</p></li></ol><p></p>', "<ol><li><p>a</p></li></ol><p></p>"],
    ["h2 is not a heading", "<h2>Big</h2>", "<p>Big</p>"],
    ["b, i, del and mark styles", "<p><b>b</b><i>i</i><del>d</del><span style=\"text-decoration: underline\">u</span></p>", "<p><strong>b</strong><em>i</em><s>d</s><u>u</u></p>"],
    ["marks given in any order nest in the fixed order", "<p><mark><u><strong>x</strong></u></mark></p>", "<p><strong><u><mark>x</mark></u></strong></p>"],
    ["lower-alpha list style", '<ol style="list-style-type: lower-alpha"><li><p>a</p></li></ol><p></p>', '<ol type="a"><li><p>a</p></li></ol><p></p>'],
    [
      "the program's short checklist",
      '<ul data-type="taskList"><li data-type="taskItem" data-checked="false"><p></p></li></ul>',
      '<ul data-type="taskList"><li data-checked="false" data-type="taskItem"><label><input type="checkbox"><span></span></label><div><p></p></div></li></ul>',
    ],
    [
      "checked when data-checked is empty",
      '<ul data-type="taskList"><li data-type="taskItem" data-checked=""><p>x</p></li></ul><p></p>',
      '<ul data-type="taskList"><li data-checked="true" data-type="taskItem"><label><input type="checkbox" checked="checked"><span></span></label><div><p>x</p></div></li></ul><p></p>',
    ],
    [
      "toggle written with a bare open",
      '<details open><summary>T</summary><div data-type="detailsContent"><p></p></div></details>',
      '<details open=""><summary>T</summary><div data-type="detailsContent"><p></p></div></details>',
    ],
    ["white space between blocks is no text", "<p>a</p>\n  <ul>\n<li><p>b</p></li>\n</ul>\n", "<p>a</p><ul><li><p>b</p></li></ul>"],
    ["a line feed inside text is a line break", "<p>a\nb</p>", "<p>a<br>b</p>"],
    ["unknown elements give their text", "<p>a <a href=\"x\">link</a> <code>c</code></p><blockquote>q</blockquote>", "<p>a link c</p><p>q</p>"],
  ])("%s", (_name, input, output) => {
    expect(load(input)).toBe(output);
  });

  test("the blocks written one by one give the toolkit's serialisation of the whole note, also after edits", () => {
    const html =
      '<h3>A &amp; B</h3><p data-hint="Q?">x<br>y</p><ul data-type="taskList"><li data-checked="true" data-type="taskItem"><label><input type="checkbox" checked="checked"><span></span></label><div><p><strong><em>z</em></strong></p></div></li></ul>' +
      '<details open=""><summary>T</summary><div data-type="detailsContent"><ol start="2"><li><p><mark>m</mark></p></li></ol></div></details><p>end</p>';
    expect(load(html)).toBe(editor!.getHTML());
    editor!.commands.setTextSelection(3);
    editor!.commands.insertContent("new");
    expect(noteHtml(editor!)).toBe(editor!.getHTML());
    expect(noteHtml(editor!)).toContain("<h3>A new&amp; B</h3>");
  });
});
