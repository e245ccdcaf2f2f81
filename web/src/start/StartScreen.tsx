// "Your Notebooks": the form that starts a new notebook on the left, the recently opened
// notebooks and the open-file button on the right.

import { useRef, useState, type FormEvent, type KeyboardEvent } from "react";
import { pad2, type RecentBook } from "../book";
import { fillTemplate, interfaceText } from "../text";
import { ClosedNotebook } from "../widgets/ClosedNotebook";
import { FolderIcon, NextIcon } from "../widgets/icons";
import { openedAgo } from "./openedAgo";
import { TopBar } from "../widgets/TopBar";
import { radioStep } from "../widgets/radioKeys";

interface StartScreenProps {
  wipNumber: number;
  initialAuthor: string;
  recent: readonly RecentBook[];
  onCreate: (title: string, author: string, style: string) => void;
  onPickStyle: (style: string) => void;
  onOpenRecent: (path: string) => void;
  onOpenFile: () => void;
}

// The line under a recent notebook's title: "by {author} · opened …", empty parts left out.
export function recentMeta(book: RecentBook, now?: Date): string {
  const texts = interfaceText.ui.start;
  const parts = [
    book.author.trim() === "" ? "" : fillTemplate(texts.byAuthor, { author: book.author }),
    openedAgo(book.openedAt, now),
  ];
  return parts.filter((part) => part !== "").join(" · ");
}

export function StartScreen({
  wipNumber,
  initialAuthor,
  recent,
  onCreate,
  onPickStyle,
  onOpenRecent,
  onOpenFile,
}: StartScreenProps) {
  const texts = interfaceText.ui.start;
  const styles = texts.styles;
  const [title, setTitle] = useState("");
  const [author, setAuthor] = useState(initialAuthor);
  const [style, setStyle] = useState(styles[0]?.id ?? "notebook");
  const defaultTitle = fillTemplate(interfaceText.ui.newNotebook.defaultTitle, { number: pad2(wipNumber) });

  const submit = (event: FormEvent) => {
    event.preventDefault();
    onCreate(title.trim() || defaultTitle, author.trim(), style);
  };

  const pick = (id: string) => {
    setStyle(id);
    onPickStyle(id);
  };

  // Arrow keys move the pick along the swatches, as in any radio group.
  const swatches = useRef<HTMLDivElement>(null);
  const pickByKey = (event: KeyboardEvent) => {
    const to = radioStep(event.key, styles.findIndex((choice) => choice.id === style), styles.length);
    if (to === null) return;
    event.preventDefault();
    const next = styles[to];
    if (!next) return;
    pick(next.id);
    swatches.current?.querySelector<HTMLElement>(`[data-style="${next.id}"]`)?.focus();
  };

  return (
    <main className="screen start">
      <TopBar status={texts.topStatus} />
      <div className="start-desk">
        <form className="start-new paper" onSubmit={submit}>
          <p className="eyebrow">{texts.newEyebrow}</p>
          <label className="start-field">
            <span className="start-label" id="start-title-label">
              {texts.titleLabel}
            </span>
            <input
              className="start-title"
              aria-labelledby="start-title-label"
              value={title}
              placeholder={defaultTitle}
              maxLength={40}
              autoFocus
              onChange={(event) => setTitle(event.target.value)}
            />
          </label>
          <label className="start-field">
            <span className="start-label" id="start-author-label">
              {texts.authorLabel}
            </span>
            <input
              className="start-author"
              aria-labelledby="start-author-label"
              value={author}
              placeholder={texts.authorPlaceholder}
              maxLength={60}
              onChange={(event) => setAuthor(event.target.value)}
            />
          </label>
          <div className="start-field">
            <span className="start-label" id="start-notebook-label">
              {texts.notebookLabel}
            </span>
            <div
              className="start-styles"
              role="radiogroup"
              aria-labelledby="start-notebook-label"
              ref={swatches}
              onKeyDown={pickByKey}
            >
              {styles.map((choice) => {
                const picked = choice.id === style;
                return (
                  <button
                    key={choice.id}
                    type="button"
                    role="radio"
                    aria-checked={picked}
                    tabIndex={picked ? 0 : -1}
                    data-style={choice.id}
                    className={picked ? "start-style is-picked" : "start-style"}
                    onClick={() => pick(choice.id)}
                  >
                    <span className="start-style-frame">
                      <span className="start-style-notebook" data-notebook={choice.id}>
                        <ClosedNotebook width={60} height={93} />
                      </span>
                    </span>
                    <span className="start-style-name">{choice.name}</span>
                  </button>
                );
              })}
              <div className="start-style is-soon" aria-hidden="true">
                <span className="start-style-frame" />
                <span className="start-style-name">
                  <em>{texts.moreSoon}</em>
                </span>
              </div>
            </div>
          </div>
          <div className="start-actions">
            <button type="submit" className="button-primary">
              {texts.create}
              <NextIcon />
            </button>
          </div>
        </form>
        <section className="start-recent" aria-labelledby="start-recent-heading">
          <h2 id="start-recent-heading">{texts.recentHeading}</h2>
          {recent.length === 0 ? (
            <p className="start-recent-empty">{texts.recentEmpty}</p>
          ) : (
            <ul className="start-recent-list">
              {recent.map((book) => (
                <li key={book.path}>
                  <button type="button" className="start-recent-item" data-tip={book.path} onClick={() => onOpenRecent(book.path)}>
                    <span className="start-recent-title">{book.title.trim() === "" ? "—" : book.title}</span>
                    <span className="start-recent-meta">{recentMeta(book)}</span>
                  </button>
                </li>
              ))}
            </ul>
          )}
          <hr className="start-rule" />
          <button type="button" className="start-open-file" onClick={onOpenFile}>
            <FolderIcon />
            {texts.openFile}
          </button>
        </section>
      </div>
      <footer className="start-byline">
        {fillTemplate(texts.byline, { app: interfaceText.ui.appName, company: interfaceText.ui.company.name })}
      </footer>
    </main>
  );
}
