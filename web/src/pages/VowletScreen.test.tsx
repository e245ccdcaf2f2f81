import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import { VowletScreen } from "./VowletScreen";

test("nine own words show the count and cannot be set; picking a preset empties the field and sets it", async () => {
  const user = userEvent.setup();
  const onSet = vi.fn();
  render(<VowletScreen current={null} onSet={onSet} onSkip={vi.fn()} />);
  const own = screen.getByLabelText("OR WRITE YOUR OWN. 8 WORDS OR FEWER");
  const set = screen.getByRole("button", { name: "Set my vowlet" });
  expect(set).toBeDisabled();
  await user.type(own, "one two three four five six seven eight nine{Enter}");
  expect(screen.getByRole("status")).toHaveTextContent("9 words. Keep it to 8 or fewer.");
  expect(own).toHaveClass("is-too-long");
  expect(own).toHaveAttribute("aria-describedby", "vowlet-too-long");
  expect(set).toBeDisabled();
  expect(onSet).not.toHaveBeenCalled();

  await user.click(screen.getByRole("radio", { name: "Simplify." }));
  expect(own).toHaveValue("");
  expect(screen.queryByRole("status")).toBeNull();
  await user.type(own, "   ");
  expect(screen.getByRole("radio", { name: "Simplify." })).toHaveAttribute("aria-checked", "true");
  await user.click(set);
  expect(onSet).toHaveBeenCalledWith("Simplify.");
}, 20_000);

test("own words drop the picked preset; Enter sets the trimmed words", async () => {
  const user = userEvent.setup();
  const onSet = vi.fn();
  render(<VowletScreen current="We love hills." onSet={onSet} onSkip={vi.fn()} />);
  expect(screen.getByRole("radio", { name: "We love hills." })).toHaveAttribute("aria-checked", "true");
  await user.type(screen.getByRole("textbox"), " Keep going {Enter}");
  expect(screen.getByRole("radio", { name: "We love hills." })).toHaveAttribute("aria-checked", "false");
  expect(onSet).toHaveBeenCalledWith("Keep going");
}, 20_000);

test("the presets are one tab stop, and the arrow keys move the choice along them and round", async () => {
  render(<VowletScreen current={null} onSet={vi.fn()} onSkip={vi.fn()} />);
  const user = userEvent.setup();
  const radios = screen.getAllByRole("radio");
  const stops = () => radios.filter((radio) => radio.tabIndex === 0);
  expect(stops()).toHaveLength(1);
  const [stop] = stops();
  stop?.focus();
  const first = radios.indexOf(stop as HTMLElement);
  await user.keyboard("{ArrowRight}");
  const next = radios[(first + 1) % radios.length];
  expect(next).toHaveFocus();
  expect(next).toHaveAttribute("aria-checked", "true");
  expect(stops()).toEqual([next]);
  await user.keyboard("{ArrowLeft}{ArrowLeft}");
  const back = radios[(first - 1 + radios.length) % radios.length];
  expect(back).toHaveFocus();
  expect(back).toHaveAttribute("aria-checked", "true");
  await user.tab();
  expect(radios).not.toContain(document.activeElement);
});
