// The grip in the gutter left of the block under the pointer: dragging it moves the block, with a
// ghost under the pointer, a line where it would land, and the scrolling area scrolling near its
// edges. The drop is worked out from the blocks' boxes measured when the drag starts.
import type { Editor } from "@tiptap/core";
import type { Node as PMNode } from "@tiptap/pm/model";
import { useEffect, useRef, useState } from "react";
import { interfaceText } from "../text";
import { localFrame } from "../widgets/fitScale";
import { DragGrip } from "./DragGrip";
import type { BlockRef } from "./editor/blockMove";
import { MOVE_CONTAINERS, blockAt, moveBlockTo, movePlacement, parentBlock, setMovingBlock } from "./editor/blockMove";
import { boxWithin, followPointerDrag, scrollingArea, type Box, type Pointer } from "./pointerDrag";

export interface Drop {
  pos: number;
  top: number;
  left: number;
  width: number;
}

const HOVER_PROBE_PX = 40;
const GRIP_OFFSET_LIST_ITEM_PX = 52;
const GRIP_OFFSET_PX = 30;
const GRIP_SLACK_LEFT_PX = 8;
const GRIP_SLACK_RIGHT_PX = 4;
const HEAD_PX = 40;
const DROP_PROBE_PX = 44;
const GRIP_HALF_HEIGHT_PX = 14;

const gripOffset = (node: PMNode) => (node.type.name === "listItem" ? GRIP_OFFSET_LIST_ITEM_PX : GRIP_OFFSET_PX);

/** The box of the block at `pos`, in the wrapper's own pixels (the notebook may be drawn scaled). */
function measure(editor: Editor, wrap: HTMLElement, pos: number): Box | null {
  const element = editor.view.nodeDOM(pos);
  return element instanceof HTMLElement ? boxWithin(element, wrap) : null;
}

/** The boxes of every movable block, by position. */
function measureAll(editor: Editor, wrap: HTMLElement): Map<number, Box> {
  const boxes = new Map<number, Box>();
  const local = localFrame(wrap);
  editor.state.doc.descendants((node, pos, parent) => {
    if (parent && MOVE_CONTAINERS.has(parent.type.name)) {
      const element = editor.view.nodeDOM(pos);
      if (element instanceof HTMLElement) boxes.set(pos, local.box(element.getBoundingClientRect()));
    }
    return !node.isTextblock;
  });
  return boxes;
}

/** What a probe gives: a new drop, no drop at all, or "keep the current one". */
export type DropProbe = { kind: "drop"; drop: Drop } | { kind: "none" } | { kind: "keep" };

/** The drop for the probe point (x, y) while `dragged` is dragged, given the boxes measured. */
export function dropTarget(doc: PMNode, dragged: BlockRef, boxes: Map<number, Box>, x: number, y: number): DropProbe {
  let candidate: BlockRef | null = null;
  let candidateLeft = -Infinity;
  const walk = (node: PMNode, contentStart: number) => {
    const movable = MOVE_CONTAINERS.has(node.type.name);
    node.forEach((child, offset) => {
      const pos = contentStart + offset;
      if (!movable) {
        walk(child, pos + 1);
        return;
      }
      const box = boxes.get(pos);
      if (!box || y < box.top || y >= box.top + box.height || box.left > x) return;
      if (box.left >= candidateLeft) {
        candidate = { pos, node: child };
        candidateLeft = box.left;
      }
      walk(child, pos + 1);
    });
  };
  walk(doc, 0);
  let block: BlockRef | null = candidate;
  if (!block) return { kind: "keep" };
  for (; block; block = parentBlock(doc, block)) {
    const box = boxes.get(block.pos);
    if (!box) continue;
    const isToggle = block.node.type.name === "details";
    const half = (isToggle ? Math.min(box.height, HEAD_PX) : box.height) / 2;
    const upper = y < box.top + half;
    if (isToggle && block.node.attrs.open && !upper && y < box.top + HEAD_PX) {
      const bodyStart = block.pos + 1 + block.node.firstChild!.nodeSize + 1;
      const firstBox = boxes.get(bodyStart);
      if (firstBox && x >= firstBox.left && movePlacement(doc, dragged, bodyStart)) {
        return { kind: "drop", drop: { pos: bodyStart, top: firstBox.top, left: firstBox.left, width: firstBox.width } };
      }
    }
    const pos = upper ? block.pos : block.pos + block.node.nodeSize;
    if (movePlacement(doc, dragged, pos)) {
      return { kind: "drop", drop: { pos, top: upper ? box.top : box.top + box.height, left: box.left, width: box.width } };
    }
    if (block.pos === dragged.pos) return { kind: "none" };
  }
  return { kind: "keep" };
}

interface Hover {
  block: BlockRef;
  box: Box;
}

interface Drag {
  block: BlockRef;
  box: Box;
  grabY: number;
  y: number;
  boxes: Map<number, Box>;
  drop: Drop | null;
}

interface BlockDragHandleProps {
  editor: Editor;
  wrap: HTMLElement;
}

export function BlockDragHandle({ editor, wrap }: BlockDragHandleProps) {
  const [hover, setHover] = useState<Hover | null>(null);
  const [drag, setDrag] = useState<Drag | null>(null);
  const dragRef = useRef<Drag | null>(null);
  const ghostRef = useRef<HTMLDivElement | null>(null);
  const endRef = useRef<(() => void) | null>(null);

  // Hover: the grip follows the block under the pointer while no drag runs.
  useEffect(() => {
    const onMove = (event: MouseEvent) => {
      if (dragRef.current || editor.isDestroyed) return;
      if (event.target instanceof Element && event.target.closest(".block-grip")) return;
      const local = localFrame(wrap);
      const found = editor.view.posAtCoords({ left: event.clientX + HOVER_PROBE_PX * local.scale, top: event.clientY });
      const block = found ? blockAt(editor.state.doc, found.inside >= 0 ? found.inside + 1 : found.pos) : null;
      const box = block ? measure(editor, wrap, block.pos) : null;
      if (!block || !box) return setHover(null);
      const x = local.x(event.clientX);
      const shown = x >= box.left - gripOffset(block.node) - GRIP_SLACK_LEFT_PX && x <= box.left + GRIP_SLACK_RIGHT_PX;
      setHover(shown ? { block, box } : null);
    };
    const onLeave = () => {
      if (!dragRef.current) setHover(null);
    };
    const onChange = () => {
      if (!dragRef.current) setHover(null);
    };
    wrap.addEventListener("mousemove", onMove);
    wrap.addEventListener("mouseleave", onLeave);
    editor.on("update", onChange);
    return () => {
      wrap.removeEventListener("mousemove", onMove);
      wrap.removeEventListener("mouseleave", onLeave);
      editor.off("update", onChange);
    };
  }, [editor, wrap]);

  // The drag ends with the component or the editor.
  useEffect(() => () => endRef.current?.(), []);

  const startDrag = (event: React.PointerEvent<HTMLButtonElement>) => {
    if (event.button !== 0 || !hover || editor.isDestroyed) return;
    event.preventDefault();
    const local = localFrame(wrap);
    const { block, box } = hover;
    const state: Drag = {
      block,
      box,
      grabY: local.y(event.clientY) - box.top,
      y: local.y(event.clientY),
      boxes: measureAll(editor, wrap),
      drop: null,
    };
    dragRef.current = state;
    setDrag({ ...state });
    // The ghost copies the block as it looks before it is marked as moving.
    // A list item is copied inside an empty copy of its list, so that it looks as it does in place.
    const source = editor.view.nodeDOM(block.pos);
    if (ghostRef.current && source instanceof HTMLElement) {
      const copy = source.cloneNode(true);
      const list = source.parentElement;
      const holder = source.tagName === "LI" && list ? list.cloneNode(false) : null;
      holder?.appendChild(copy);
      ghostRef.current.replaceChildren(holder ?? copy);
    }
    editor.view.dispatch(setMovingBlock(editor.state, block.pos));
    document.body.classList.add("is-block-dragging");

    const recompute = (pointer: Pointer) => {
      const current = dragRef.current;
      if (!current || editor.isDestroyed) return;
      const now = localFrame(wrap);
      current.y = now.y(pointer.y);
      const probe = dropTarget(editor.state.doc, current.block, current.boxes, now.x(pointer.x) + DROP_PROBE_PX, current.y);
      if (probe.kind === "none") current.drop = null;
      else if (probe.kind === "drop") {
        const next = probe.drop;
        const previous = current.drop;
        const same =
          previous &&
          previous.pos !== next.pos &&
          moveBlockTo(editor.state, current.block, previous.pos)?.doc.eq(moveBlockTo(editor.state, current.block, next.pos)?.doc ?? editor.state.doc);
        if (!same) current.drop = next;
      }
      setDrag({ ...current });
    };

    const end = (commit: boolean) => {
      const current = dragRef.current;
      document.body.classList.remove("is-block-dragging");
      endRef.current = null;
      dragRef.current = null;
      setDrag(null);
      setHover(null);
      if (editor.isDestroyed) return;
      editor.view.dispatch(setMovingBlock(editor.state, null));
      if (commit && current?.drop) {
        const tr = moveBlockTo(editor.state, current.block, current.drop.pos);
        if (tr) editor.view.dispatch(tr);
        editor.commands.focus();
      }
    };
    const stop = followPointerDrag(scrollingArea(wrap), { onMove: recompute, onEnd: end });
    endRef.current = () => {
      stop();
      end(false);
    };
  };

  const shown = drag ?? hover;
  const gripTop = shown ? (drag ? drag.y - drag.grabY : shown.box.top) + Math.min(shown.box.height, HEAD_PX) / 2 - GRIP_HALF_HEIGHT_PX : 0;
  const label = interfaceText.ui.notes.dragBlock;

  return (
    <>
      {shown && (
        <DragGrip
          label={label}
          dragging={drag !== null}
          left={shown.box.left - gripOffset(shown.block.node)}
          top={gripTop}
          onPointerDown={startDrag}
        />
      )}
      <div
        ref={ghostRef}
        className="block-ghost note-text"
        aria-hidden="true"
        hidden={!drag}
        style={drag ? { top: drag.y - drag.grabY, left: drag.box.left, width: drag.box.width } : undefined}
      />
      {drag?.drop && (
        <div
          className="block-drop-line"
          aria-hidden="true"
          style={{ top: drag.drop.top - 1, left: drag.drop.left, width: drag.drop.width }}
        />
      )}
    </>
  );
}
