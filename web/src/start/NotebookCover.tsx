// The closed notebook shown after every create and open: title, author and WIP number are edited
// in place, and opening it leads into the notebook (through the vowlet screen the first time).

import { useLayoutEffect, useRef, type RefObject } from "react";
import { pad2 } from "../book";
import { fillTemplate, interfaceText } from "../text";
import { ClosedNotebook } from "../widgets/ClosedNotebook";
import { FitDesk } from "../widgets/FitDesk";
import { EditableText } from "../widgets/EditableText";
import { fitTitle, titleSizeClass } from "./fitTitle";
import { IconButton } from "../widgets/IconButton";
import { NextIcon, OpenBookIcon } from "../widgets/icons";
import { TopBar } from "../widgets/TopBar";

interface NotebookCoverProps {
  wipNumber: number;
  title: string;
  author: string;
  opened: boolean;
  onRename: (text: string) => void;
  onAuthor: (text: string) => void;
  onWip: (wipNumber: number) => void;
  onOpen: () => void;
}

// A saved WIP number text → the number, or null when it is not above 0.
export function parseWipNumber(text: string): number | null {
  const number = /^[0-9]+$/.test(text) ? Number(text) : 0;
  return number > 0 ? number : null;
}

// Keeps the cover title fitted: now, after the web fonts load, on a style switch and whenever the
// title area swaps the heading for its input and back.
function useFittedTitle(area: RefObject<HTMLDivElement | null>, title: string) {
  useLayoutEffect(() => {
    const fit = () => fitTitle(area.current?.querySelector<HTMLElement>("h1.fresh-title") ?? null);
    fit();
    let live = true;
    document.fonts?.ready.then(() => live && fit()).catch(() => undefined);
    const styleWatch = new MutationObserver(fit);
    styleWatch.observe(document.documentElement, { attributes: true, attributeFilter: ["data-notebook"] });
    const areaWatch = new MutationObserver(fit);
    if (area.current) areaWatch.observe(area.current, { childList: true });
    return () => {
      live = false;
      styleWatch.disconnect();
      areaWatch.disconnect();
    };
  }, [area, title]);
}

export function NotebookCover({ wipNumber, title, author, opened, onRename, onAuthor, onWip, onOpen }: NotebookCoverProps) {
  const texts = interfaceText.ui;
  const titleArea = useRef<HTMLDivElement>(null);
  useFittedTitle(titleArea, title);
  const sizeClass = titleSizeClass(title);
  const saveWip = (text: string) => {
    const number = parseWipNumber(text);
    if (number !== null) onWip(number);
  };

  return (
    <main className="screen fresh">
      <TopBar
        actions={
          <IconButton label={texts.places.openNotebook} onClick={onOpen}>
            <OpenBookIcon />
          </IconButton>
        }
      />
      <FitDesk className="fresh-desk" pieceClassName="fresh-row">
        <ClosedNotebook
          width={430}
          height={664}
          className="fresh-notebook"
          onClick={opened ? onOpen : undefined}
        >
          <div className="fresh-title-area" ref={titleArea} onClick={(event) => event.stopPropagation()}>
            <div className="fresh-frame is-top" aria-hidden="true" />
            <EditableText
              as="h1"
              value={title}
              className={`fresh-title ${sizeClass}`}
              inputClassName={`fresh-title fresh-title-input ${sizeClass}`}
              label={texts.newNotebook.rename}
              onSave={onRename}
            />
            <div className="fresh-frame is-bottom" aria-hidden="true" />
          </div>
          <div className="fresh-stamp">
            <EditableText
              value={author}
              display={author.trim().toUpperCase()}
              className="fresh-author"
              inputClassName="fresh-stamp-input is-author"
              label={texts.edit.author}
              allowEmpty
              emptyText={texts.edit.authorEmpty}
              maxLength={40}
              onSave={onAuthor}
            />
            <EditableText
              value={String(wipNumber)}
              display={fillTemplate(texts.newNotebook.wipLabel, { number: pad2(wipNumber) })}
              className="fresh-wip"
              inputClassName="fresh-stamp-input is-wip"
              label={texts.edit.wip}
              maxLength={3}
              numeric
              onSave={saveWip}
            />
          </div>
        </ClosedNotebook>
        {!opened && (
          <section className="fresh-intro">
            <h2>{interfaceText.newNotebook.heading}</h2>
            {interfaceText.newNotebook.body.map((paragraph) => (
              <p key={paragraph}>{paragraph}</p>
            ))}
            <button type="button" className="button-primary" onClick={onOpen}>
              {texts.newNotebook.open}
              <NextIcon />
            </button>
          </section>
        )}
      </FitDesk>
    </main>
  );
}
