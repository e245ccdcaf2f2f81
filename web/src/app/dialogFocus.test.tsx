import { fireEvent, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState, type ReactNode } from "react";
import { describe, expect, test, vi } from "vitest";
import { FeedbackDialog } from "./FeedbackDialog";
import { LeaveDialog } from "./LeaveDialog";
import { TemplateEditor } from "../notes/TemplateEditor";
import { PictureViewer } from "../pages/MoodPictureViewer";
import { ShowWorkDialog } from "../workRecord/ShowWorkDialog";
import { CardMenu } from "../widgets/CardMenu";
import { ownersPerTest } from "../../test/support/pageOwners";

const { render } = ownersPerTest();

type Dialog = (close: () => void) => ReactNode;

/** A page with a button behind and a button that opens the dialog. */
function Page({ dialog }: { dialog: Dialog }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button">Behind</button>
      <button type="button" onClick={() => setOpen(true)}>
        Open
      </button>
      <button type="button">After</button>
      {open && dialog(() => setOpen(false))}
    </>
  );
}

const dialogs: [string, Dialog, string][] = [
  ["Feedback", (close) => <FeedbackDialog onClose={close} />, "Close"],
  ["Show Your Work", (close) => <ShowWorkDialog onMake={close} onClose={close} />, "Cancel"],
  ["Show Your Work, closed by Make PDF,", (close) => <ShowWorkDialog onMake={close} onClose={vi.fn()} />, "Make PDF"],
  ["the leave question", (close) => <LeaveDialog error="disk full" onAnswer={close} />, "Stay"],
  ["the picture viewer", (close) => <PictureViewer src="data:image/png;base64," alt="Picture 1" label="Close" onClose={close} />, "Close"],
  [
    "the template editor",
    (close) => <TemplateEditor editing={null} outlineHtml="<p>Act one</p>" onSave={vi.fn()} onClose={close} />,
    "Discard",
  ],
];

const behindHasFocus = () => ["Behind", "Open", "After"].some((name) => screen.getByRole("button", { name }) === document.activeElement);

describe("a modal dialog", () => {
  test.each(dialogs)("%s keeps Tab and Shift+Tab inside, and gives the focus back to its opener", async (_name, dialog, closer) => {
    const user = userEvent.setup();
    render(<Page dialog={dialog} />);
    await user.click(screen.getByRole("button", { name: "Open" }));
    for (let step = 0; step < 14; step++) {
      await user.tab();
      expect(behindHasFocus()).toBe(false);
    }
    for (let step = 0; step < 14; step++) {
      await user.tab({ shift: true });
      expect(behindHasFocus()).toBe(false);
    }
    await user.click(screen.getAllByRole("button", { name: closer }).at(-1)!);
    expect(screen.getByRole("button", { name: "Open" })).toHaveFocus();
  }, 20_000);

  test("Shift+Tab reported with the key Unidentified and the code Tab wraps as well", async () => {
    const user = userEvent.setup();
    render(<Page dialog={(close) => <LeaveDialog error="disk full" onAnswer={close} />} />);
    await user.click(screen.getByRole("button", { name: "Open" }));
    const [first, last] = screen.getAllByRole("button").filter((button) => button.closest(".leave"));
    first!.focus();
    fireEvent.keyDown(first!, { key: "Unidentified", code: "Tab", shiftKey: true });
    expect(last).toHaveFocus();
  });

  test("a question over a dialog keeps Tab to itself, and Tab wraps from the last stop to the first", async () => {
    const user = userEvent.setup();
    render(<Page dialog={(close) => <TemplateEditor editing={null} outlineHtml="" onSave={vi.fn()} onClose={close} />} />);
    await user.click(screen.getByRole("button", { name: "Open" }));
    await user.type(screen.getByLabelText("Name it"), "Heist");
    await user.keyboard("{Escape}");
    expect(screen.getByRole("button", { name: "Keep editing" })).toHaveFocus();
    await user.tab();
    expect(screen.getByRole("button", { name: "Discard" })).toHaveFocus();
    await user.tab();
    expect(screen.getByLabelText("Name it")).toHaveFocus();
  }, 20_000);
});

describe("a card menu", () => {
  const question = { text: "Delete Ann?", yes: "Yes", no: "No" };

  function Grid({ withQuestion }: { withQuestion: boolean }) {
    const [cards, setCards] = useState(["Ann", "Bo", "Cy"]);
    return (
      <div className="card-grid">
        {/* Each tile in an array of its own, as the grids draw them: the tiles after a deleted one are drawn anew. */}
        {cards.map((name) => [
          <div key={name} data-focus-item="">
            <button type="button">{name}</button>
            <CardMenu
              label={`More options for ${name}`}
              deleteLabel="Delete"
              confirmDeleteLabel="Really delete?"
              confirmQuestion={withQuestion ? { ...question, text: `Delete ${name}?` } : undefined}
              onDelete={() => setCards((shown) => shown.filter((card) => card !== name))}
            />
          </div>,
        ])}
        <button type="button">add someone</button>
      </div>
    );
  }

  test("opening moves the focus into the menu; the arrows go between the answers; No gives it back to the button", async () => {
    const user = userEvent.setup();
    render(<Grid withQuestion />);
    const button = screen.getByRole("button", { name: "More options for Ann" });
    button.focus();
    await user.keyboard("{Enter}");
    expect(screen.getByRole("menuitem", { name: "Delete" })).toHaveFocus();
    await user.keyboard("{Enter}");
    expect(screen.getByRole("button", { name: "No" })).toHaveFocus();
    await user.keyboard("{ArrowRight}");
    expect(screen.getByRole("button", { name: "Yes" })).toHaveFocus();
    await user.keyboard("{ArrowDown}");
    expect(screen.getByRole("button", { name: "No" })).toHaveFocus();
    await user.tab({ shift: true });
    expect(screen.getByRole("button", { name: "Yes" })).toHaveFocus();
    await user.tab();
    expect(screen.getByRole("button", { name: "No" })).toHaveFocus();
    await user.keyboard("{Enter}");
    expect(screen.queryByRole("menu")).toBeNull();
    expect(button).toHaveFocus();
  });

  test("Tab from the open menu closes it and goes on from the button", async () => {
    const user = userEvent.setup();
    render(<Grid withQuestion />);
    await user.click(screen.getByRole("button", { name: "More options for Ann" }));
    expect(screen.getByRole("menuitem", { name: "Delete" })).toHaveFocus();
    await user.tab();
    expect(screen.queryByRole("menu")).toBeNull();
    expect(screen.getByRole("button", { name: "Bo" })).toHaveFocus();
  });

  test.each([
    ["the next card's", "Bo", "Cy", true],
    ["the add tile, after the last card,", "Cy", "add someone", true],
    ["the next card's (confirming in the item)", "Ann", "Bo", false],
  ])("once a card is deleted the focus goes to %s button", async (_name, deleted, next, withQuestion) => {
    const user = userEvent.setup();
    render(<Grid withQuestion={withQuestion} />);
    screen.getByRole("button", { name: `More options for ${deleted}` }).focus();
    await user.keyboard("{Enter}{Enter}");
    if (withQuestion) await user.keyboard("{ArrowRight}");
    await user.keyboard("{Enter}");
    expect(screen.queryByRole("button", { name: deleted })).toBeNull();
    await vi.waitFor(() => expect(screen.getByRole("button", { name: next })).toHaveFocus());
  });
});
