// Page 1 of the notebook: the story grown in three linked steps on a rail of numbered dots, with
// the latest version shown large on the right page.

import { memo, useEffect, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent, type RefObject } from "react";
import "../style_sheet/story.css";
import { trimSpace, type Story } from "../book";
import { storyStepKey, useLiveText, type LiveTexts } from "../book/liveText";
import { useNotebookSession } from "../book/sessionContext";
import { useHeldText } from "../widgets/useHeldText";
import { DownIcon } from "../widgets/icons";
import { interfaceText } from "../text";
import { AutoGrowText } from "../widgets/AutoGrowText";
import { followText } from "../widgets/textChange";
import { InsidePages } from "../widgets/InsidePages";
import { localFrame } from "../widgets/fitScale";
import { editStory, STORY_STEPS, type StoryStepKey } from "../book/story";
import { useLatest } from "../widgets/useLatest";

/** Duration of the rail marker's move between steps. */
const RAIL_ANIMATION_MS = 450;

export interface StoryPageProps {
  story: Story;
  step: number;
  onChange: (patch: Partial<Story>) => void;
  onStep: (step: number) => void;
  onTab: (page: number) => void;
  builtPages: readonly number[];
  onDone: () => void;
}

/** The latest step whose text is not blank (paragraph first), or the sentence when all are. */
export function latestStep(story: Story): StoryStepKey {
  return [...STORY_STEPS].reverse().find((key) => trimSpace(story[key]) !== "") ?? "sentence";
}

/** The patch that fills an empty later step from the last earlier step with text, or null. */
export function fillFromEarlier(story: Story, from: number, to: number): Partial<Story> | null {
  const key = STORY_STEPS[to];
  if (key === undefined || to <= from || trimSpace(story[key]) !== "") return null;
  const earlier = STORY_STEPS.slice(0, to)
    .map((k) => trimSpace(story[k]))
    .filter((text) => text !== "");
  const last = earlier[earlier.length - 1];
  return last === undefined ? null : { [key]: `${last} ` };
}

// A step's field holds what is typed until typing pauses (see `useHeldText`); until then the
// story as typed is the book's story with the typed step put in and the others linked to it, as
// the book will have it. The nutshell and the finished steps' summaries show it.

/** The story with the typed texts, `typed[i]` for step i (undefined: none), put in. */
function withTyped(story: Story, typed: readonly (string | undefined)[]): Story {
  const index = typed.findIndex((text) => text !== undefined);
  const key = STORY_STEPS[index];
  return key === undefined ? story : (editStory(story, { [key]: typed[index] }) as Story);
}

/** The story as typed, read now (for an action, not for drawing). */
function typedStory(story: Story, live: LiveTexts): Story {
  return withTyped(story, STORY_STEPS.map((key) => live.get(storyStepKey(key))));
}

/** The story as typed, drawn again as a step is typed in. */
function useTypedStory(story: Story): Story {
  const sentence = useLiveText(storyStepKey("sentence"));
  const twoSentences = useLiveText(storyStepKey("twoSentences"));
  const paragraph = useLiveText(storyStepKey("paragraph"));
  return useMemo(() => withTyped(story, [sentence, twoSentences, paragraph]), [story, sentence, twoSentences, paragraph]);
}

function prefersReducedMotion(): boolean {
  return typeof window.matchMedia === "function" && window.matchMedia("(prefers-reduced-motion: reduce)").matches;
}

function eased(p: number): number {
  return p < 0.5 ? 2 * p * p : 1 - (2 - 2 * p) ** 2 / 2;
}

// Keeps the rail's line, fill and marker on the dots: placed at once on arrival, animated from
// the previous open step's dot to the new one, and placed again whenever the column resizes (a
// fold opening, the text growing or shrinking a line: what moves the dots). Typing within a line
// moves nothing, and the rail is left alone.
function useRail(step: number) {
  const column = useRef<HTMLDivElement>(null);
  const line = useRef<HTMLDivElement>(null);
  const fill = useRef<HTMLDivElement>(null);
  const marker = useRef<HTMLDivElement>(null);
  const dots = useRef<(HTMLSpanElement | null)[]>([]);
  const placedStep = useRef<number | null>(null);

  useLayoutEffect(() => {
    const steps = column.current;
    if (!steps || !line.current || !fill.current || !marker.current) return;
    // In the column's own pixels: the notebook may be drawn scaled.
    const centre = (element: HTMLElement | null | undefined) => {
      if (!element) return 0;
      const box = localFrame(steps).box(element.getBoundingClientRect());
      return box.top + box.height / 2;
    };
    const place = (y: number) => {
      const first = centre(dots.current[0]);
      const last = centre(dots.current[STORY_STEPS.length - 1]);
      line.current!.style.top = `${first}px`;
      line.current!.style.height = `${Math.max(0, last - first)}px`;
      fill.current!.style.top = `${first}px`;
      fill.current!.style.height = `${Math.max(0, y - first)}px`;
      marker.current!.style.top = `${y - 12}px`;
    };
    const previous = placedStep.current;
    placedStep.current = step;
    let frame = 0;
    let animating = false;
    if (previous === null || previous === step || prefersReducedMotion()) {
      place(centre(dots.current[step]));
    } else {
      animating = true;
      const started = performance.now();
      const tick = (now: number) => {
        const p = Math.min(1, (now - started) / RAIL_ANIMATION_MS);
        const from = centre(dots.current[previous]);
        const to = centre(dots.current[step]);
        place(from + (to - from) * eased(p));
        if (p < 1) frame = requestAnimationFrame(tick);
        else animating = false;
      };
      frame = requestAnimationFrame(tick);
    }
    const observer =
      typeof ResizeObserver === "undefined"
        ? null
        : new ResizeObserver(() => {
            if (!animating) place(centre(dots.current[step]));
          });
    observer?.observe(steps);
    return () => {
      cancelAnimationFrame(frame);
      observer?.disconnect();
    };
  }, [step]);

  return { column, line, fill, marker, dots };
}

type StepState = "done" | "open" | "ahead";

interface StepActions {
  goToStep(index: number): void;
  next(): void;
}

interface StoryStepProps {
  index: number;
  stepKey: StoryStepKey;
  state: StepState;
  text: string;
  story: Story;
  onChange: (patch: Partial<Story>) => void;
  actions: StepActions;
  fieldsRef: RefObject<(HTMLTextAreaElement | null)[]>;
  dotsRef: RefObject<(HTMLSpanElement | null)[]>;
}

/** One step on the rail: its dot, its label, and the fold shown for its state (done, open, ahead). */
const StoryStep = memo(function StoryStep({ index, stepKey, state, text, story, onChange, actions, fieldsRef, dotsRef }: StoryStepProps) {
  const words = interfaceText.story.steps[index]!;
  const ui = interfaceText.ui.story;
  const shown = (which: StepState) => state === which;
  const hidden = (which: StepState) => (shown(which) ? {} : { tabIndex: -1, "aria-hidden": true as const });
  const goHere = () => actions.goToStep(index);
  const onFieldKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      actions.next();
    }
  };
  return (
    <section className={`story-step is-${state}`} data-step={index}>
      <span
        className="story-dot"
        aria-hidden="true"
        ref={(element) => {
          dotsRef.current[index] = element;
        }}
      >
        {state === "done" ? "✓" : index + 1}
      </span>
      <button
        type="button"
        className="story-step-label"
        disabled={state === "open"}
        data-tip={state === "done" ? ui.reopen : undefined}
        onClick={goHere}
      >
        {words.label}
      </button>
      <div className="story-fold" data-shown={shown("done")}>
        <div className="story-fold-inner">
          <button
            type="button"
            className="story-step-done"
            data-tip={ui.reopen}
            onClick={goHere}
            {...hidden("done")}
          >
            {shown("done") && <DoneText story={story} stepKey={stepKey} hint={words.hint} />}
          </button>
        </div>
      </div>
      <div className="story-fold" data-shown={shown("ahead")}>
        <div className="story-fold-inner">
          <button type="button" className="story-step-hint" onClick={goHere} {...hidden("ahead")}>
            {words.hint}
          </button>
        </div>
      </div>
      <div className="story-fold" data-shown={shown("open")}>
        <div className="story-fold-inner">
          <label className="story-prompt" htmlFor={shown("open") ? "story-step" : undefined}>
            {words.prompt}
          </label>
          <StepField
            index={index}
            stepKey={stepKey}
            open={shown("open")}
            text={text}
            onChange={onChange}
            onKeyDown={onFieldKey}
            fieldsRef={fieldsRef}
          />
          {index < STORY_STEPS.length - 1 && (
            <button type="button" className="story-keep-going" onClick={actions.next} {...hidden("open")}>
              {ui.keepGoing}
              <DownIcon size={16} />
            </button>
          )}
        </div>
      </div>
    </section>
  );
});

/** A finished step's text as typed, or its hint while it has none. */
function DoneText({ story, stepKey, hint }: { story: Story; stepKey: StoryStepKey; hint: string }) {
  return trimSpace(useTypedStory(story)[stepKey]) || hint;
}

interface StepFieldProps {
  index: number;
  stepKey: StoryStepKey;
  open: boolean;
  text: string;
  onChange: (patch: Partial<Story>) => void;
  onKeyDown: (event: KeyboardEvent<HTMLTextAreaElement>) => void;
  fieldsRef: RefObject<(HTMLTextAreaElement | null)[]>;
}

/** A step's field: a key draws it alone, and the displays of the story as typed. */
function StepField({ index, stepKey, open, text, onChange, onKeyDown, fieldsRef }: StepFieldProps) {
  const held = useHeldText(text, (value) => onChange({ [stepKey]: value }), storyStepKey(stepKey));
  const words = interfaceText.story.steps[index]!;
  return (
    <AutoGrowText
      ref={(element: HTMLTextAreaElement | null) => {
        fieldsRef.current[index] = element;
      }}
      id={open ? "story-step" : undefined}
      className={`story-textarea is-step-${index}`}
      placeholder={words.placeholder}
      value={held.text}
      readOnly={!open}
      onChange={held.change}
      onBlur={held.write}
      onKeyDown={onKeyDown}
      {...(open ? {} : { tabIndex: -1, "aria-hidden": true as const })}
    />
  );
}

interface NutshellProps {
  story: Story;
  onChange: (patch: Partial<Story>) => void;
}

/**
 * The story's latest step shown large, as it is typed; typed in itself, it changes that step.
 */
const Nutshell = memo(function Nutshell({ story: book, onChange }: NutshellProps) {
  const ui = interfaceText.ui.story;
  const story = useTypedStory(book);
  const [nutshellStep, setNutshellStep] = useState<StoryStepKey | null>(null);
  const shownKey = nutshellStep ?? latestStep(story);
  // The nutshell shows the story's change one frame after the step typed in shows the key: the
  // frame that answers a key paints the key's field alone, and the nutshell, a large text that the
  // engine lays out and paints again whole, comes in the next. Keys typed faster than frames are
  // shown in it once. While it has the focus it is the field typed in, and already shows its text.
  const nutshell = useRef<HTMLTextAreaElement>(null);
  const shownText = story[shownKey];
  // Its text is given once; React's writing a new default text would lay it out again at once.
  const [firstText] = useState(shownText);
  const wanted = useLatest(shownText);
  const pending = useRef(0);
  useLayoutEffect(() => {
    const area = nutshell.current;
    if (!area || area.value === shownText || pending.current !== 0) return;
    pending.current = requestAnimationFrame(() => {
      pending.current = requestAnimationFrame(() => {
        pending.current = 0;
        followText(area, wanted.current);
      });
    });
  }, [shownText, wanted]);
  useEffect(() => () => cancelAnimationFrame(pending.current), []);
  const shownClass = shownKey === "twoSentences" ? " is-two" : shownKey === "paragraph" ? " is-paragraph" : "";
  return (
    <>
      <label className="eyebrow" htmlFor="story-nutshell">
        {ui.nutshellEyebrow}
      </label>
      <textarea
        ref={nutshell}
        id="story-nutshell"
        className={`story-sentence${shownClass}`}
        placeholder={ui.nutshellEmpty}
        defaultValue={firstText}
        onFocus={() => setNutshellStep(latestStep(story))}
        onBlur={() => setNutshellStep(null)}
        onChange={(event) => onChange({ [shownKey]: event.target.value })}
      />
    </>
  );
});

export function StoryPage({ story, step, onChange, onStep, onTab, builtPages, onDone }: StoryPageProps) {
  const ui = interfaceText.ui.story;
  const fields = useRef<(HTMLTextAreaElement | null)[]>([]);
  const { column: railColumn, line: railLine, fill: railFill, marker: railMarker, dots: railDots } = useRail(step);
  const { held, live } = useNotebookSession();

  const goToStep = (index: number) => {
    if (index === step) return;
    // What the open step holds comes first: the step filled from it has its text as typed.
    const typed = typedStory(story, live);
    held.writeAll();
    const fillPatch = index > step ? fillFromEarlier(typed, step, index) : null;
    if (fillPatch) onChange(fillPatch);
    onStep(index);
  };
  const next = () => (step >= STORY_STEPS.length - 1 ? onDone() : goToStep(step + 1));

  // The open step's field takes the focus, the caret at the end, whenever the open step changes.
  useEffect(() => {
    const field = fields.current[step];
    if (!field) return;
    field.focus({ preventScroll: true });
    const end = field.value.length;
    field.setSelectionRange(end, end);
  }, [step]);

  // The steps' actions, the same for the page's life and reading its newest props: a key typed
  // in one step draws that step again alone.
  const latest = useLatest({ goToStep, next });
  const [actions] = useState<StepActions>(() => ({
    goToStep: (index) => latest.current.goToStep(index),
    next: () => latest.current.next(),
  }));

  const left = (
    <div className="story-steps" ref={railColumn}>
      <div className="story-rail-line" ref={railLine} aria-hidden="true" />
      <div className="story-rail-fill" ref={railFill} aria-hidden="true" />
      <div className="story-rail-marker" ref={railMarker} aria-hidden="true">
        {step + 1}
      </div>
      {STORY_STEPS.map((key, index) => (
        <StoryStep
          key={key}
          index={index}
          stepKey={key}
          state={index < step ? "done" : index === step ? "open" : "ahead"}
          text={story[key]}
          story={story}
          onChange={onChange}
          actions={actions}
          fieldsRef={fields}
          dotsRef={railDots}
        />
      ))}
    </div>
  );

  const right = <Nutshell story={story} onChange={onChange} />;

  return (
    <InsidePages
      className="story-screen"
      page={1}
      onTab={onTab}
      builtPages={builtPages}
      left={left}
      right={right}
      next={{ label: ui.toCast, onClick: onDone }}
    />
  );
}
