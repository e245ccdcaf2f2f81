// The open notebook that frames the five inside pages: the binder with a left and a right paper
// page (or one wide sheet), the back and next buttons over the bottom of the pages, and the five
// coloured tabs hanging off the right edge. Used by the story, cast, world, mood and notes pages.
//
// Props (stable):
//   page        1–5, the page shown (its tab is current)
//   onTab       (page: number) => void — called for a click on a built tab other than the current one
//   builtPages  readonly number[] — pages whose tab is enabled; the others read "Not built yet"
//   left, right ReactNode — the two paper pages (left scrolls vertically), or
//   sheet       ReactNode — one wide sheet instead of the two pages (with it, left/right are ignored)
//   back, next  optional {label: string, onClick: () => void} — quiet back button with BackIcon on
//               the left, primary next button with NextIcon on the right
//   className   optional extra class of the screen element (e.g. "story-screen")

import { memo, type ReactNode } from "react";
import "../style_sheet/inside.css";
import { FitDesk } from "./FitDesk";
import { FocusButton } from "./FocusButton";
import { BackIcon, NextIcon } from "./icons";
import { TopBar } from "./TopBar";
import { interfaceText } from "../text";

export interface PageButton {
  label: string;
  onClick: () => void;
}

export interface InsidePagesProps {
  page: number;
  onTab: (page: number) => void;
  builtPages: readonly number[];
  left?: ReactNode;
  right?: ReactNode;
  sheet?: ReactNode;
  back?: PageButton;
  next?: PageButton;
  className?: string;
}

// The top bar and the tabs are the same while a page is written in: they are not drawn again.
const INSIDE_TOP_BAR = <TopBar status="" actions={<FocusButton />} />;

const InsideTabs = memo(function InsideTabs({ page, onTab, builtPages }: Pick<InsidePagesProps, "page" | "onTab" | "builtPages">) {
  const text = interfaceText.ui.insidePages;
  return (
    <nav className="inside-tabs" aria-label="Notebook sections">
      {text.tabs.map((label, index) => {
        const tabPage = index + 1;
        const current = tabPage === page;
        const built = builtPages.includes(tabPage);
        const classes = ["inside-tab", `is-tab-${tabPage}`, current && "is-current", built && "is-built"];
        return (
          <button
            key={label}
            type="button"
            className={classes.filter(Boolean).join(" ")}
            aria-current={current ? "page" : undefined}
            aria-disabled={built ? undefined : true}
            data-tip={built ? undefined : text.tabNotBuilt}
            onClick={() => {
              if (built && !current) onTab(tabPage);
            }}
          >
            <span className="inside-tab-label">{label}</span>
          </button>
        );
      })}
    </nav>
  );
});

export function InsidePages({ page, onTab, builtPages, left, right, sheet, back, next, className }: InsidePagesProps) {
  const isSheet = sheet !== undefined;
  return (
    <main className={`screen inside${className ? ` ${className}` : ""}`} data-page={page}>
      {INSIDE_TOP_BAR}
      <FitDesk className="inside-desk">
        <div className={`inside-notebook binder-material${isSheet ? " is-sheet" : ""}`}>
          <span className="inside-band-end is-top binder-band" aria-hidden="true" />
          <span className="inside-band-end is-bottom binder-band" aria-hidden="true" />
          {isSheet ? (
            <div className="inside-sheet paper">{sheet}</div>
          ) : (
            <>
              <section className="inside-page inside-page-left paper">
                <div className="inside-page-scroll">{left}</div>
              </section>
              <div className="inside-fold paper" aria-hidden="true" />
              <section className="inside-page inside-page-right paper">{right}</section>
            </>
          )}
          {(back || next) && (
            <div className="inside-nav">
              {back ? (
                <button type="button" className="button-quiet inside-back" onClick={back.onClick}>
                  <BackIcon size={16} />
                  {back.label}
                </button>
              ) : (
                <span className="inside-nav-gap" />
              )}
              {next && (
                <button type="button" className="button-primary inside-next" onClick={next.onClick}>
                  {next.label}
                  <NextIcon size={16} />
                </button>
              )}
            </div>
          )}
          <InsideTabs page={page} onTab={onTab} builtPages={builtPages} />
        </div>
      </FitDesk>
    </main>
  );
}
