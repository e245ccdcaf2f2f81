// Moving blocks without cutting and pasting: one set of placement rules and one move operation for
// the keys (Alt-Shift-Up/Down) and for dragging by the grip. List items know how to leave and enter
// lists: among other blocks an item is wrapped in a new list of its kind, dropped into a list of
// another kind it splits that list, and lists of one kind that end up side by side are joined.
import { Extension } from "@tiptap/core";
import { Fragment } from "@tiptap/pm/model";
import type { Node as PMNode } from "@tiptap/pm/model";
import { Plugin, PluginKey, TextSelection } from "@tiptap/pm/state";
import type { EditorState, Transaction } from "@tiptap/pm/state";
import { closeHistory } from "@tiptap/pm/history";
import { canJoin } from "@tiptap/pm/transform";
import { Decoration, DecorationSet } from "@tiptap/pm/view";

/** The nodes whose children are movable blocks. */
export const MOVE_CONTAINERS: ReadonlySet<string> = new Set(["doc", "detailsContent", "bulletList", "orderedList", "taskList"]);
const LISTS: ReadonlySet<string> = new Set(["bulletList", "orderedList", "taskList"]);
const ITEMS: ReadonlySet<string> = new Set(["listItem", "taskItem"]);
const BODIES: ReadonlySet<string> = new Set(["doc", "detailsContent"]);

/** A block: the position just before it, and its node. */
export interface BlockRef {
  pos: number;
  node: PMNode;
}

export type Placement = "as is" | "wrapped" | "split" | null;

/** The movable block at a position (see the notes on each case below), or null. */
export function blockAt(doc: PMNode, position: number): BlockRef | null {
  const pos = Math.max(0, Math.min(position, doc.content.size));
  const $pos = doc.resolve(pos);
  if (MOVE_CONTAINERS.has($pos.parent.type.name)) {
    // Directly inside a container: the block after the position, else the one before it.
    if ($pos.nodeAfter) return { pos, node: $pos.nodeAfter };
    if ($pos.nodeBefore) return { pos: pos - $pos.nodeBefore.nodeSize, node: $pos.nodeBefore };
    return null;
  }
  // Inside a block: the innermost node around the position whose parent is a container.
  for (let depth = $pos.depth; depth >= 1; depth--) {
    if (MOVE_CONTAINERS.has($pos.node(depth - 1).type.name)) return { pos: $pos.before(depth), node: $pos.node(depth) };
  }
  return null;
}

/** The nearest movable block that holds `block`, or null at the top level. */
export function parentBlock(doc: PMNode, block: BlockRef): BlockRef | null {
  const $pos = doc.resolve(block.pos);
  for (let depth = $pos.depth; depth >= 1; depth--) {
    if (MOVE_CONTAINERS.has($pos.node(depth - 1).type.name)) return { pos: $pos.before(depth), node: $pos.node(depth) };
  }
  return null;
}

/** The list that holds `block` when it is a list or checklist item, else null. */
export function parentList(doc: PMNode, block: BlockRef): BlockRef | null {
  if (!ITEMS.has(block.node.type.name)) return null;
  const $pos = doc.resolve(block.pos);
  if ($pos.depth < 1 || !LISTS.has($pos.parent.type.name)) return null;
  return { pos: $pos.before(), node: $pos.parent };
}

/** A new list of the same kind and attributes as `list`, holding only `item`. */
function wrapperFor(list: PMNode, item: PMNode): PMNode {
  return list.type.create(list.attrs, item);
}

/** How `block` would go to `target`: "as is", "wrapped" in a list of its own, "split" into a list, or null. */
export function movePlacement(doc: PMNode, block: BlockRef, target: number): Placement {
  if (target >= block.pos && target <= block.pos + block.node.nodeSize) return null;
  if (target < 0 || target > doc.content.size) return null;
  const $target = doc.resolve(target);
  const parent = $target.parent;
  if (!MOVE_CONTAINERS.has(parent.type.name)) return null;
  const index = $target.index();
  if (parent.canReplace(index, index, Fragment.from(block.node))) return "as is";
  const list = parentList(doc, block);
  if (!list) return null;
  const wrapped = Fragment.from(wrapperFor(list.node, block.node));
  if (BODIES.has(parent.type.name)) return parent.canReplace(index, index, wrapped) ? "wrapped" : null;
  if (LISTS.has(parent.type.name) && $target.depth >= 1) {
    const holder = $target.node($target.depth - 1);
    const listIndex = $target.index($target.depth - 1);
    if (BODIES.has(holder.type.name)) return holder.canReplace(listIndex, listIndex, wrapped) ? "split" : null;
  }
  return null;
}

/** Joins the two blocks on either side of `pos` when both are lists of the same kind. */
export function joinListsAt(tr: Transaction, pos: number): boolean {
  if (pos < 0 || pos > tr.doc.content.size) return false;
  const $pos = tr.doc.resolve(pos);
  const before = $pos.nodeBefore;
  const after = $pos.nodeAfter;
  if (!before || !after || before.type !== after.type || !LISTS.has(before.type.name)) return false;
  if (!canJoin(tr.doc, pos)) return false;
  tr.join(pos);
  return true;
}

/**
 * The transaction that moves `block` to `target`, or null when the move is not allowed or cannot
 * be built. `keepSelection` shifts the selection with the block; otherwise the caret goes into it.
 */
export function moveBlockTo(state: EditorState, block: BlockRef, target: number, keepSelection = false): Transaction | null {
  try {
    const placement = movePlacement(state.doc, block, target);
    if (!placement) return null;
    const list = parentList(state.doc, block);
    const removed = list && list.node.childCount === 1 ? list : block;
    const tr = state.tr.delete(removed.pos, removed.pos + removed.node.nodeSize);
    const afterDeletion = tr.steps.length;
    const removedStart = tr.mapping.map(removed.pos);
    const at = tr.mapping.map(target);

    let place: number;
    if (placement === "as is") {
      tr.insert(at, block.node);
      place = at;
    } else {
      const wrapper = wrapperFor(list!.node, block.node);
      let insertAt = at;
      if (placement === "split") {
        const $at = tr.doc.resolve(at);
        if ($at.index() === 0) insertAt = $at.before();
        else if ($at.index() === $at.parent.childCount) insertAt = $at.after();
        else {
          tr.split(at);
          insertAt = at + 1;
        }
      }
      tr.insert(insertAt, wrapper);
      place = insertAt + 1;
      const beforeJoins = tr.steps.length;
      joinListsAt(tr, insertAt + wrapper.nodeSize);
      joinListsAt(tr, tr.mapping.slice(beforeJoins).map(insertAt, -1));
      place = tr.mapping.slice(beforeJoins).map(place);
    }
    const beforeLastJoin = tr.steps.length;
    joinListsAt(tr, tr.mapping.slice(afterDeletion).map(removedStart, -1));
    place = tr.mapping.slice(beforeLastJoin).map(place);

    const size = tr.doc.content.size;
    if (keepSelection) {
      const shift = place - block.pos;
      const clamp = (pos: number) => Math.max(0, Math.min(pos + shift, size));
      const { anchor, head } = state.selection;
      try {
        tr.setSelection(TextSelection.create(tr.doc, clamp(anchor), clamp(head)));
      } catch {
        tr.setSelection(TextSelection.near(tr.doc.resolve(Math.min(place + 1, size))));
      }
    } else {
      tr.setSelection(TextSelection.near(tr.doc.resolve(Math.min(place + 1, size))));
    }
    // A move is an undo step of its own, never merged with the typing just before it.
    return closeHistory(tr).scrollIntoView();
  } catch {
    return null;
  }
}

/** The target of a one-step move of `block` up or down (see the keys below), or null. */
export function keyMoveTarget(doc: PMNode, block: BlockRef, direction: "up" | "down"): number | null {
  const $block = doc.resolve(block.pos);
  const container = $block.parent;
  const index = $block.index();
  if (direction === "up" && index > 0) return block.pos - container.child(index - 1).nodeSize;
  if (direction === "down" && index < container.childCount - 1) {
    return block.pos + block.node.nodeSize + container.child(index + 1).nodeSize;
  }
  const list = parentList(doc, block);
  if (!list) return null;
  const $list = doc.resolve(list.pos);
  if (!BODIES.has($list.parent.type.name)) return null;
  const listIndex = $list.index();
  const holder = $list.parent;
  if (direction === "up") {
    if (listIndex === 0) return null;
    const neighbour = holder.child(listIndex - 1);
    const neighbourPos = list.pos - neighbour.nodeSize;
    if (LISTS.has(neighbour.type.name) && neighbour.childCount > 1) {
      return neighbourPos + neighbour.nodeSize - 1 - neighbour.lastChild!.nodeSize;
    }
    return neighbourPos;
  }
  if (listIndex >= holder.childCount - 1) return null;
  const neighbour = holder.child(listIndex + 1);
  const neighbourPos = list.pos + list.node.nodeSize;
  if (LISTS.has(neighbour.type.name) && neighbour.childCount > 1) return neighbourPos + 1 + neighbour.firstChild!.nodeSize;
  return neighbourPos + neighbour.nodeSize;
}

/** The plug-in state of the block being dragged: its position, or null. */
export const movingBlockKey = new PluginKey<number | null>("movingBlock");

/** Marks (or, with null, unmarks) the block being dragged; kept out of the undo history. */
export function setMovingBlock(state: EditorState, pos: number | null): Transaction {
  return state.tr.setMeta(movingBlockKey, { pos }).setMeta("addToHistory", false);
}

export const moveBlockKeys = Extension.create({
  name: "moveBlockKeys",
  addKeyboardShortcuts() {
    const move = (direction: "up" | "down") => () => {
      const { state, view } = this.editor;
      const block = blockAt(state.doc, state.selection.from);
      if (!block) return false;
      const target = keyMoveTarget(state.doc, block, direction);
      if (target === null) return true;
      const tr = moveBlockTo(state, block, target, true);
      if (tr) view.dispatch(tr);
      return true;
    };
    return { "Alt-Shift-ArrowUp": move("up"), "Alt-Shift-ArrowDown": move("down") };
  },
  addProseMirrorPlugins() {
    return [
      new Plugin<number | null>({
        key: movingBlockKey,
        state: {
          init: () => null,
          apply(tr, previous) {
            const meta = tr.getMeta(movingBlockKey) as { pos: number | null } | undefined;
            if (meta) return meta.pos;
            if (previous === null || !tr.docChanged) return previous;
            const mapped = tr.mapping.mapResult(previous, 1);
            return mapped.deleted ? null : mapped.pos;
          },
        },
        props: {
          decorations(state) {
            const pos = movingBlockKey.getState(state);
            const node = pos === null || pos === undefined ? null : state.doc.nodeAt(pos);
            if (pos === null || pos === undefined || !node) return null;
            return DecorationSet.create(state.doc, [Decoration.node(pos, pos + node.nodeSize, { class: "is-moving" })]);
          },
        },
      }),
    ];
  },
});
