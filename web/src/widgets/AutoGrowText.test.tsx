import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import { AutoGrowText, oneLineText } from "./AutoGrowText";

test.each([
  ["a pasted paragraph", "First line\nsecond line\r\nthird", "First line second line third"],
  ["white space around a break", "end.  \n\t  Next", "end. Next"],
  ["blank lines", "a\n\n\nb", "a b"],
  ["no break", "one  line", "one  line"],
])("one line: %s", (_name, typed, shown) => {
  expect(oneLineText(typed)).toBe(shown);
});

test("a one-line field inserts no line break for Enter and passes keys on afterwards", async () => {
  const user = userEvent.setup();
  const onChange = vi.fn();
  const onKeyDown = vi.fn();
  render(<AutoGrowText className="q" aria-label="answer" value="" oneLine onChange={onChange} onKeyDown={onKeyDown} />);
  const field = screen.getByRole("textbox", { name: "answer" });
  expect(field).toHaveClass("q", "is-growing");
  await user.type(field, "{Enter}");
  expect(onChange).not.toHaveBeenCalled();
  expect(onKeyDown).toHaveBeenCalledOnce();
  expect(onKeyDown.mock.calls[0]![0].defaultPrevented).toBe(true);
  fireEvent.change(field, { target: { value: "pasted\nlines" } });
  expect(onChange).toHaveBeenLastCalledWith("pasted lines");
});

test("a multi-line field keeps its line breaks", () => {
  const onChange = vi.fn();
  render(<AutoGrowText className="d" aria-label="description" value="" onChange={onChange} />);
  fireEvent.change(screen.getByRole("textbox"), { target: { value: "one\ntwo" } });
  expect(onChange).toHaveBeenLastCalledWith("one\ntwo");
});
