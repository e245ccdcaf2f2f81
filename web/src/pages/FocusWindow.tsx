// The focus window: the narrow panel kept on top that the main window becomes in focus mode. The
// title, the vowlet, a mood picture that changes every 30 seconds, the first two people, the
// timer and the playlist; every element leads back into the full notebook. The panel fits the
// window's height to its content and shrinks the picture when the work area is too short.

import { useEffect, useRef, useState, type CSSProperties, type ReactNode } from "react";
import { firstSlots, hasNameOrPicture, textOf, trimSpace, type BookDocument, type CastMember } from "../book";
import { CassetteIcon } from "../widgets/icons";
import { fillTemplate, interfaceText } from "../text";
import "../style_sheet/focus.css";
import { FocusClock } from "../widgets/FocusClock";
import { fitFocusWindow, setKeepOnTop, workAreaHeight } from "./focusMode";
import { useFocusTimer } from "../widgets/focusTimer";
import { useFocusCarried } from "../widgets/useFocusCarried";
import { cassetteLabel, isPlaylistLink, mixLabel, openPlaylist, type Say } from "./moodPlaylist";

export type ExpandTarget = { to: "back" } | { to: "mood"; link?: boolean } | { to: "cast"; id: string };

export const PICTURE_HEIGHT = 250;
export const MIN_PICTURE_HEIGHT = 70;
export const COLLAPSED_MARGIN = 20;
export const PICTURE_ROTATE_MS = 30_000;
// Room under the body's content, beside its padding, so that nothing touches the window's edge.
const BODY_ALLOWANCE = 8;

const text = interfaceText.ui.focusWindow;

/** The picture height that fits the panel with a full picture (`fullHeight`) into `usable`. */
export function fittedPictureHeight(fullHeight: number, usable: number): number {
  const over = fullHeight - usable;
  return over > 0 ? Math.max(MIN_PICTURE_HEIGHT, PICTURE_HEIGHT - Math.ceil(over)) : PICTURE_HEIGHT;
}

function ToolIcon({ children }: { children: ReactNode }) {
  return (
    <svg width="20" height="20" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="1.8" strokeLinecap="round" strokeLinejoin="round" aria-hidden="true" focusable="false">
      {children}
    </svg>
  );
}

const PinIcon = () => (
  <ToolIcon>
    <path d="M9 3h6l-1 6 3 3v2H7v-2l3-3z" />
    <path d="M12 14v7" />
  </ToolIcon>
);
const ChevronIcon = ({ up }: { up: boolean }) => <ToolIcon>{up ? <path d="M6 15l6-6 6 6" /> : <path d="M6 9l6 6 6-6" />}</ToolIcon>;
const ExpandIcon = () => (
  <ToolIcon>
    <path d="M14 4h6v6" />
    <path d="M20 4l-7 7" />
    <path d="M10 20H4v-6" />
    <path d="M4 20l7-7" />
  </ToolIcon>
);

function outerHeight(element: Element): number {
  return element.getBoundingClientRect().height;
}

interface FocusWindowProps {
  draft: BookDocument;
  onExpand: (target: ExpandTarget) => void;
  /** The notice line: a playlist link that cannot be opened is reported there. */
  say: Say;
  /** The room (CSS pixels) a notice that finds no free place over the panel asks for below it; 0 when none. */
  noticeRoom?: number;
}

export function FocusWindow({ draft, onExpand, say, noticeRoom = 0 }: FocusWindowProps) {
  const [pinned, setPinned] = useState(true);
  const [collapsed, setCollapsed] = useState(false);
  // "Show less" and "Show everything" are two controls, one drawn at a time (see useFocusCarried).
  const collapseCarried = useFocusCarried<HTMLButtonElement>(collapsed);
  const [pictureHeight, setPictureHeight] = useState(PICTURE_HEIGHT);
  const [shown, setShown] = useState(0);
  const timer = useFocusTimer();
  const topRef = useRef<HTMLDivElement>(null);
  const bodyRef = useRef<HTMLDivElement>(null);

  const title = textOf(draft.workingTitle);
  const vowlet = trimSpace(textOf(draft.vowlet));
  const mood = Array.isArray(draft.mood) ? draft.mood : [];
  const count = mood.length;
  // The rotation starts again at the first picture whenever the number of pictures changes.
  const [rotated, setRotated] = useState(count);
  if (rotated !== count) {
    setRotated(count);
    setShown(0);
  }
  const chips = firstSlots<CastMember>(Array.isArray(draft.cast) ? draft.cast : [], hasNameOrPicture, 2);
  const picture = count > 0 ? mood[shown % count] : undefined;
  const pictureUrl = picture ? draft.images[picture.image] : undefined;
  const hasPicture = picture !== undefined;

  useEffect(() => {
    if (count < 2) return;
    const interval = setInterval(() => setShown((index) => (index + 1) % count), PICTURE_ROTATE_MS);
    return () => clearInterval(interval);
  }, [count]);

  // Fits the window to what shows, the room a notice asks for below the panel included (the body's
  // foot); a run overtaken by a newer one, or whose panel went, drops its answer.
  useEffect(() => {
    // A run whose panel changed again, or went, drops the answer it waits for.
    let current = true;
    const top = topRef.current ? outerHeight(topRef.current) : 0;
    if (collapsed) {
      fitFocusWindow(Math.ceil(top + COLLAPSED_MARGIN)).catch(() => undefined);
      return undefined;
    }
    const body = bodyRef.current;
    if (!body) return undefined;
    const style = getComputedStyle(body);
    const children = Array.from(body.children);
    const gap = parseFloat(style.rowGap) || 0;
    const content =
      (parseFloat(style.paddingTop) || 0) +
      (parseFloat(style.paddingBottom) || 0) +
      children.reduce((sum, child) => sum + outerHeight(child), 0) +
      gap * Math.max(0, children.length - 1);
    const height = top + content + BODY_ALLOWANCE;
    const fullHeight = height + (hasPicture ? PICTURE_HEIGHT - pictureHeight : 0);
    workAreaHeight()
      .then((usable) => {
        if (!current) return;
        const fitted = hasPicture ? fittedPictureHeight(fullHeight, usable) : pictureHeight;
        if (fitted === pictureHeight) {
          fitFocusWindow(Math.ceil(Math.min(usable, height))).catch(() => undefined);
        } else {
          setPictureHeight(fitted);
        }
      })
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [collapsed, vowlet, chips.length, hasPicture, pictureHeight, timer.picking, timer.mode, noticeRoom]);

  const togglePin = () => {
    const next = !pinned;
    setPinned(next);
    setKeepOnTop(next).catch(() => undefined);
  };

  const playlist = draft.playlist ?? { url: "", label: "" };
  const link = trimSpace(textOf(playlist.url));
  const label = mixLabel(title, { url: link, label: textOf(playlist.label) });
  const cassette = cassetteLabel(label, link);
  const onCassette = () => {
    if (isPlaylistLink(link)) openPlaylist(link, say);
    else onExpand({ to: "mood", link: true });
  };

  return (
    <main className={`screen focus-window binder-material${collapsed ? " is-collapsed" : ""}`}>
      <div className="focus-window-top" ref={topRef}>
        <div className="focus-window-bar">
          <h1 className="focus-window-title">{title}</h1>
          <div className="focus-window-tools">
            <button
              type="button"
              className={`focus-window-tool${pinned ? " is-on" : ""}`}
              aria-label={text.keepOnTop}
              aria-pressed={pinned}
              data-tip={pinned ? text.keepOnTop : text.notOnTop}
              onClick={togglePin}
            >
              <PinIcon />
            </button>
            <button
              key={collapsed ? "uncollapse" : "collapse"}
              type="button"
              className="focus-window-tool"
              {...collapseCarried}
              aria-label={collapsed ? text.uncollapse : text.collapse}
              data-tip={collapsed ? text.uncollapse : text.collapse}
              onClick={() => setCollapsed((value) => !value)}
            >
              <ChevronIcon up={!collapsed} />
            </button>
            <button
              type="button"
              className="focus-window-tool"
              aria-label={text.expand}
              data-tip={text.expand}
              onClick={() => onExpand({ to: "back" })}
            >
              <ExpandIcon />
            </button>
          </div>
        </div>
        {vowlet !== "" && <p className="focus-window-vowlet">{vowlet.toUpperCase()}</p>}
        {collapsed && (
          <div className="focus-window-slim-clock">
            <FocusClock variant="slim" />
          </div>
        )}
      </div>
      {!collapsed && (
        <div className="focus-window-body" ref={bodyRef} style={{ "--notice-room": `${noticeRoom}px` } as CSSProperties}>
          {picture ? (
            <div className="focus-window-picture">
              <button type="button" className="focus-window-frame" onClick={() => onExpand({ to: "mood" })}>
                {pictureUrl && (
                  <img
                    key={picture.id}
                    className="focus-window-pic"
                    src={pictureUrl}
                    alt={fillTemplate(interfaceText.ui.mood.picture, { n: (shown % count) + 1 })}
                    style={{ height: `${pictureHeight}px` }}
                  />
                )}
              </button>
              {count >= 2 && (
                <span className="focus-window-note">
                  {fillTemplate(text.moodCount, { n: (shown % count) + 1, total: count })}
                </span>
              )}
            </div>
          ) : (
            <button type="button" className="focus-window-frame is-empty" onClick={() => onExpand({ to: "mood" })}>
              {text.noPictures}
            </button>
          )}
          {chips.length > 0 && (
            <div className="focus-window-cast">
              <span className="focus-window-label is-light" data-tip={text.castHint}>
                {text.cast}
              </span>
              <div className="focus-window-chips">
                {chips.map(({ item }) => {
                  const name = trimSpace(textOf(item.name));
                  const photo = item.image ? draft.images[item.image] : undefined;
                  return (
                    <button
                      key={item.id}
                      type="button"
                      className="focus-window-chip"
                      aria-label={name || interfaceText.ui.board.unnamed}
                      onClick={() => onExpand({ to: "cast", id: item.id })}
                    >
                      {photo ? (
                        <img className="focus-window-chip-pic" src={photo} alt="" />
                      ) : (
                        <span className="focus-window-chip-empty" aria-hidden="true">
                          ?
                        </span>
                      )}
                      {name && <span className="focus-window-chip-name">{name}</span>}
                    </button>
                  );
                })}
              </div>
            </div>
          )}
          <FocusClock variant="card" />
          <button type="button" className="focus-window-mix" aria-label={cassette} data-tip={cassette} onClick={onCassette}>
            <CassetteIcon size={52} />
            <span className="focus-window-mix-label">{label}</span>
          </button>
        </div>
      )}
    </main>
  );
}
