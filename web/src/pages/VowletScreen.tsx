// The vowlet screen: the book's guiding phrase, picked from six presets or written in at most
// eight words. Shown the first time a notebook is opened and whenever the board asks to change it.

import { useRef, useState, type KeyboardEvent } from "react";
import "../style_sheet/vowlet.css";
import { FitDesk } from "../widgets/FitDesk";
import { NextIcon } from "../widgets/icons";
import { TopBar } from "../widgets/TopBar";
import { radioStep, radioTabIndex } from "../widgets/radioKeys";
import { fillTemplate, interfaceText } from "../text";
import { initialVowletPick, vowletChoice, type VowletPick } from "./vowlet";
import { trimSpace } from "../book";

export interface VowletScreenProps {
  current: string | null;
  onSet: (phrase: string) => void;
  onSkip: () => void;
}

export function VowletScreen({ current, onSet, onSkip }: VowletScreenProps) {
  const page = interfaceText.vowlet;
  const text = interfaceText.ui.vowlet;
  const [pick, setPick] = useState<VowletPick>(() => initialVowletPick(current));
  // The presets are one tab stop; the arrow keys move the choice along them, as in any radio group.
  const presets = useRef<HTMLDivElement>(null);
  const pickByKey = (event: KeyboardEvent) => {
    // From the preset that has the focus (the first, while none is chosen).
    const radios = [...(presets.current?.querySelectorAll<HTMLElement>("[role=radio]") ?? [])];
    const to = radioStep(event.key, radios.indexOf(event.target as HTMLElement), radios.length);
    if (to === null) return;
    event.preventDefault();
    setPick({ preset: to, own: "" });
    radios[to]?.focus();
  };
  const choice = vowletChoice(pick);

  const set = () => {
    if (choice.canSet) onSet(choice.phrase);
  };

  return (
    <main className="screen vowlet">
      <TopBar status={interfaceText.ui.topBar.choosingVowlet} />
      <FitDesk className="vowlet-desk">
        <section className="vowlet-card paper" aria-labelledby="vowlet-heading">
          <p className="eyebrow">{page.eyebrow}</p>
          <h1 id="vowlet-heading" className="vowlet-heading">
            {page.heading}
          </h1>
          <p className="vowlet-body">
            {page.body.map((run, index) => (run.italic ? <em key={index}>{run.text}</em> : <span key={index}>{run.text}</span>))}
          </p>
          <div className="vowlet-presets" role="radiogroup" aria-labelledby="vowlet-heading" ref={presets} onKeyDown={pickByKey}>
            {page.presets.map((preset, index) => {
              const picked = pick.preset === index;
              return (
                <button
                  key={preset}
                  type="button"
                  role="radio"
                  aria-checked={picked}
                  tabIndex={radioTabIndex(index, pick.preset ?? -1)}
                  className={`vowlet-preset${picked ? " is-picked" : ""}`}
                  onClick={() => setPick({ preset: index, own: "" })}
                >
                  {preset}
                </button>
              );
            })}
          </div>
          <div className="vowlet-own">
            <label className="vowlet-own-label" htmlFor="vowlet-own">
              {page.writeYourOwnLabel}
            </label>
            <input
              id="vowlet-own"
              type="text"
              className={`vowlet-own-input${choice.tooLong ? " is-too-long" : ""}`}
              placeholder={text.ownPlaceholder}
              value={pick.own}
              aria-describedby={choice.tooLong ? "vowlet-too-long" : undefined}
              onChange={(event) => {
                const own = event.target.value;
                setPick((before) => ({ preset: trimSpace(own) === "" ? before.preset : null, own }));
              }}
              onKeyDown={(event) => {
                if (event.key !== "Enter") return;
                event.preventDefault();
                set();
              }}
            />
            {choice.tooLong && (
              <p id="vowlet-too-long" className="vowlet-too-long" role="status">
                {fillTemplate(text.tooLong, { count: choice.count })}
              </p>
            )}
          </div>
          <div className="vowlet-actions">
            <button type="button" className="button-link" onClick={onSkip}>
              {text.skip}
            </button>
            <button type="button" className="button-primary" disabled={!choice.canSet} onClick={set}>
              {text.set}
              <NextIcon />
            </button>
          </div>
        </section>
      </FitDesk>
    </main>
  );
}
