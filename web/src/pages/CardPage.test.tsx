import { act, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { expect, test, vi } from "vitest";
import { driveClock } from "../../test/support/drivenClock";
import { newCastMember, type CastMember } from "../book";
import { TYPING_PAUSE_MS } from "../book/heldEdits";
import { CastPage } from "./CastPage";
import type { CastFields } from "./CastDetail";
import { ownersPerTest } from "../../test/support/pageOwners";

const { owners, render } = ownersPerTest();

const cast: CastMember[] = ["Ann", "Bo"].map((name, position) => ({ ...newCastMember(), id: `c${position}`, position, name, role: "" }));

const none = () => undefined;

// The cast page with `members`, the card `selectedId` open, changes going to `onChange`.
function castPage(members: CastMember[], selectedId: string, onChange: (id: string, fields: CastFields) => void) {
  return (
    <CastPage
      cast={members}
      selectedId={selectedId}
      images={{}}
      onSelect={none}
      onAdd={none}
      onChange={onChange}
      onAddImage={() => ""}
      onMove={none}
      onDelete={none}
      onTab={none}
      builtPages={[1, 2, 3, 4, 5]}
      onDone={none}
    />
  );
}

// The page as the App holds it: every change is applied to the card it names.
function Holder({ changed }: { changed: (id: string, fields: CastFields) => void }) {
  const [members, setMembers] = useState(cast);
  const onChange = (id: string, fields: CastFields) => {
    changed(id, fields);
    setMembers((before) => before.map((member) => (member.id === id ? { ...member, ...fields } : member)));
  };
  return castPage(members, "c1", onChange);
}

const tile = (id: string) => document.querySelector(`[data-card="${id}"]`)!;

test("a name and role typed show on the card's tile as typed, and reach the book once typing pauses or the held edits are written", async () => {
  // However long the keys take to type, typing does not pause between them.
  const user = driveClock();
  const changed = vi.fn();
  render(<Holder changed={changed} />);
  await user.type(screen.getByRole("textbox", { name: "Name" }), "dine");
  // The tile follows on the frame after the one that shows the key in the field.
  act(() => {
    vi.advanceTimersByTime(TYPING_PAUSE_MS - 1);
  });
  expect(tile("c1").querySelector(".card-tile-name")).toHaveTextContent("Bodine");
  expect(changed).not.toHaveBeenCalled();
  act(() => {
    vi.advanceTimersByTime(1);
  });
  expect(changed).toHaveBeenCalledOnce();
  expect(changed).toHaveBeenLastCalledWith("c1", { name: "Bodine" });

  await user.type(screen.getByRole("textbox", { name: "Who they are" }), "the pilot");
  act(() => {
    vi.advanceTimersByTime(TYPING_PAUSE_MS - 1);
  });
  expect(changed).toHaveBeenCalledOnce();
  expect(tile("c1").querySelector(".card-tile-role")).toHaveTextContent("the pilot");
  act(() => owners().session.held.writeAll());
  expect(changed).toHaveBeenLastCalledWith("c1", { role: "the pilot" });
  expect(tile("c1").querySelector(".card-tile-role")).toHaveTextContent("the pilot");
  expect(tile("c0").querySelector(".card-tile-name")).toHaveTextContent("Ann");
});

test("the board's divider follows a name as it is typed", async () => {
  const user = userEvent.setup();
  const four = ["Ann", "Bo", "Cy", "", "Di", "Ed"].map((name, position) => ({ ...newCastMember(), id: `d${position}`, position, name, role: "" }));
  const { container } = render(castPage(four, "d3", none));
  const before = () => container.querySelector(".card-board-note")?.previousElementSibling?.getAttribute("data-card");
  expect(before()).toBe("d4");
  await user.type(screen.getByRole("textbox", { name: "Name" }), "Flo");
  await waitFor(() => expect(before()).toBe("d3"));
  await user.clear(screen.getByRole("textbox", { name: "Name" }));
  await waitFor(() => expect(before()).toBe("d4"));
});
