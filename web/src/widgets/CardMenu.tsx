// The three-dot menu of a card with its delete confirmation, shared by the cast and world card
// grids, the mood board's pictures and the card notes. The pop-up is drawn on top of the page
// (in document.body, fixed to the window), outside every scrolling area: above the button, or
// below it where the room above (under the top bar) is too small.
//
// Props (stable):
//   label               accessible name of the menu button (e.g. "More options for Ann")
//   deleteLabel         text of the one menu item (e.g. "Delete")
//   confirmDeleteLabel  optional: the item's text while confirming when there is no question
//   confirmQuestion     optional {text, yes, no}: the first click on the item shows this question
//                       (No first, with the focus; Yes deletes); without it the first click turns
//                       the item into confirmDeleteLabel and the second deletes
//   onDelete            () => void — called once the deletion is confirmed
//   className           optional extra class of the wrapper
// Escape, or a mouse press outside the button and the pop-up, closes the menu; closing always
// ends confirming, so the next opening starts with the delete item again.
// Keys: opening moves the focus to the menu's first item, the arrow keys (and Home, End) move it
// between the items or the question's answers, Tab stays inside the question, and Tab from the
// menu closes it. Closing by a key or an answer gives the focus back to the button; once the card
// is deleted, the focus goes to the next item of its list (see `neighbourAfterDelete`).

import { useEffect, useId, useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { createPortal } from "react-dom";
import "../style_sheet/card_menu.css";
import { useDismiss } from "./useDismiss";
import { focusIsLost, focusQuietly, isTabKey, neighbourAfterDelete, tabStops, useFocusTrap } from "./modalFocus";
import { popupPlace, popupRoom, type Box } from "./popupPlace";
import { useFocusCarried } from "./useFocusCarried";

export interface ConfirmQuestion {
  text: string;
  yes: string;
  no: string;
}

export interface CardMenuProps {
  label: string;
  deleteLabel: string;
  confirmDeleteLabel?: string;
  confirmQuestion?: ConfirmQuestion;
  onDelete: () => void;
  className?: string;
}

// Space between the pop-up and the button.
const POPUP_GAP = 6;

// How long a deleted card may take to go before the focus goes back to its button.
const DELETE_WAIT_MS = 2000;

// The keys that move the focus among the pop-up's items: a step back or forth, or to an end.
const MOVES: Readonly<Record<string, (at: number, count: number) => number>> = {
  ArrowDown: (at, count) => (at + 1) % count,
  ArrowRight: (at, count) => (at + 1) % count,
  ArrowUp: (at, count) => (at - 1 + count) % count,
  ArrowLeft: (at, count) => (at - 1 + count) % count,
  Home: () => 0,
  End: (_at, count) => count - 1,
};

export function CardMenu({ label, deleteLabel, confirmDeleteLabel, confirmQuestion, onDelete, className }: CardMenuProps) {
  const [open, setOpen] = useState(false);
  const [confirming, setConfirming] = useState(false);
  // The button's box when the menu was opened.
  const [anchor, setAnchor] = useState<Box | null>(null);
  const wrapper = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  const popup = useRef<HTMLDivElement>(null);
  const noButton = useRef<HTMLButtonElement>(null);

  const close = () => {
    setOpen(false);
    setConfirming(false);
  };
  const closeToButton = () => {
    close();
    focusQuietly(button.current);
  };

  useDismiss(
    open,
    [wrapper, popup],
    (how) => {
      close();
      if (how === "escape") focusQuietly(button.current);
    },
    { capture: true },
  );

  const asking = open && confirming && confirmQuestion !== undefined;
  const questionId = useId();
  // The delete item and its confirming item are two controls, one drawn at a time (see useFocusCarried).
  const deleteCarried = useFocusCarried<HTMLButtonElement>(confirming);
  useEffect(() => {
    if (asking) focusQuietly(noButton.current);
  }, [asking]);
  useFocusTrap(popup, asking);

  // The focus goes into the menu as it opens.
  useEffect(() => {
    if (open && popup.current) focusQuietly(tabStops(popup.current)[0]);
  }, [open]);

  // Placed again whenever what it shows changes its size (the item, then the question).
  useLayoutEffect(() => {
    const element = popup.current;
    if (!open || !element || !anchor) return;
    const size = { width: element.offsetWidth, height: element.offsetHeight };
    const place = popupPlace(anchor, size, popupRoom(), { side: "above", align: "right", gap: POPUP_GAP });
    element.style.left = `${place.left}px`;
    element.style.top = `${place.top}px`;
  }, [open, confirming, anchor]);

  const toggle = () => {
    const box = button.current?.getBoundingClientRect();
    if (box) setAnchor({ left: box.left, top: box.top, right: box.right, bottom: box.bottom });
    if (open) close();
    else setOpen(true);
  };

  const confirmed = () => {
    const next = neighbourAfterDelete(wrapper.current);
    close();
    onDelete();
    // Once the card is gone (the deletion may be drawn a few frames later), so is the button: the
    // focus moves on to the next item. A card still there after a while keeps it on its button.
    const until = Date.now() + DELETE_WAIT_MS;
    const settle = () => {
      if (button.current?.isConnected && Date.now() < until) {
        window.requestAnimationFrame(settle);
        return;
      }
      if (focusIsLost() && !focusQuietly(button.current)) focusQuietly(next());
    };
    window.requestAnimationFrame(settle);
  };

  const onPopupKey = (event: KeyboardEvent) => {
    const element = popup.current;
    if (!element) return;
    // Tab leaves the menu from its button, so the next stop is the one after the button.
    if (isTabKey(event) && !asking) return closeToButton();
    const move = MOVES[event.key];
    if (!move) return;
    event.preventDefault();
    const items = tabStops(element);
    if (items.length === 0) return;
    const at = items.indexOf(document.activeElement as HTMLElement);
    focusQuietly(items[move(at < 0 ? 0 : at, items.length)]);
  };

  const stop = (event: { stopPropagation: () => void }) => event.stopPropagation();

  return (
    <div ref={wrapper} className={`card-menu${className ? ` ${className}` : ""}`}>
      <button
        ref={button}
        type="button"
        className={`card-menu-button${open ? " is-open" : ""}`}
        aria-label={label}
        data-tip={label}
        aria-expanded={open}
        onClick={(event) => {
          event.stopPropagation();
          toggle();
        }}
      >
        <svg width="15" height="15" viewBox="0 0 24 24" fill="currentColor" aria-hidden="true" focusable="false">
          <circle cx="12" cy="5" r="1.8" />
          <circle cx="12" cy="12" r="1.8" />
          <circle cx="12" cy="19" r="1.8" />
        </svg>
      </button>
      {open &&
        createPortal(
          <div
            ref={popup}
            className="card-menu-popup"
            role="menu"
            onClick={stop}
            onMouseDown={stop}
            onPointerDown={stop}
            onKeyDown={onPopupKey}
          >
            {asking ? (
              <div className="card-menu-question" role="alertdialog" aria-label={confirmQuestion.text}>
                <p className="card-menu-question-text" id={questionId}>
                  {confirmQuestion.text}
                </p>
                <div className="card-menu-answers">
                  <button ref={noButton} type="button" aria-describedby={questionId} onClick={closeToButton}>
                    {confirmQuestion.no}
                  </button>
                  <button type="button" className="is-danger" aria-describedby={questionId} onClick={confirmed}>
                    {confirmQuestion.yes}
                  </button>
                </div>
              </div>
            ) : (
              <button
                key={confirming ? "confirm-delete" : "delete"}
                type="button"
                role="menuitem"
                className="is-danger"
                {...deleteCarried}
                onClick={() => (confirming ? confirmed() : setConfirming(true))}
              >
                {confirming ? (confirmDeleteLabel ?? deleteLabel) : deleteLabel}
              </button>
            )}
          </div>,
          document.body,
        )}
    </div>
  );
}
