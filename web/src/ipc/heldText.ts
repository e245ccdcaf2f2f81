// A long text that a call sends beside its arguments, piece by piece: a save's state, megabytes,
// of which an edit changes a few pieces. The host's side is src/shell/held_text.hpp; both keep
// this contract:
// - The text is its pieces one after another, each under a key (keys are unique within a call and
//   hold no line break). A call lists every key, in order, and sends the texts of the pieces that
//   changed since this page's previous such call, by their place in that list.
// - This module names each call (`call`, unique within the page's load, so a reloaded page never
//   builds on what an earlier load sent) and the call whose pieces it leaves out (`base`; empty
//   when it sends every piece).
// - The host holds the pieces of the last call it put together, and of that call only.
// - When the host does not hold what a call leaves out, it runs nothing and answers with a note
//   (not a reply, not an error): the call goes again at once with every piece. That note is the
//   only answer ever retried; an error is the command's, and the caller's to handle.
// - The host gives the text to the command beside the call's arguments, never written into them.
// - A text or key with no UTF-8 form (a lone surrogate; JSON.stringify never writes one) or a key
//   holding a line break cannot cross in pieces: such a call goes the ordinary way, its arguments
//   with the text put in by `whole`, as JSON.stringify writes them.
import { callHost } from "./bridge";

/** A long text as its pieces, in order: [key, text]. */
export type TextPieces = readonly (readonly [string, string])[];

/** The pieces of the last call sent, by key, and that call's name. */
let held: { call: string; pieces: Map<string, string> } | null = null;
/** This page load's own prefix for call names, and the calls named so far. */
const page = Array.from(crypto.getRandomValues(new Uint32Array(2)), (n) => n.toString(36)).join("");
let calls = 0;

function wellFormed(text: string): boolean {
  const check = (text as { isWellFormed?: () => boolean }).isWellFormed;
  if (check) return check.call(text);
  return !/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?:^|[^\uD800-\uDBFF])[\uDC00-\uDFFF]/.test(text);
}

/**
 * Calls `command` with `args` and, beside them, the text made of `pieces`, sending only the pieces
 * whose text changed since the last such call. `whole` gives the arguments with the text in its
 * place, for a text that cannot cross in pieces. Resolves with the host's reply; rejects with an
 * Error whose message is the host's error text.
 */
export async function invokeWithHeldText<T = unknown>(
  command: string,
  args: Record<string, unknown>,
  pieces: TextPieces,
  whole: (text: string) => Record<string, unknown>,
): Promise<T> {
  const list = pieces.map(([key, text]) => [String(key), String(text)] as const);
  const keys = list.map(([key]) => key);
  const base = held;
  const changed: (number | string)[] = [];
  list.forEach(([key, text], i) => {
    if (!base || base.pieces.get(key) !== text) changed.push(i, text);
  });
  const crossable = keys.every((key) => !key.includes("\n") && wellFormed(key)) &&
    changed.every((text) => typeof text === "number" || wellFormed(text));
  return callHost<T>(async (host) => {
    if (!crossable) return host.invoke(command, whole(list.map(([, text]) => text).join("")));
    const send = (sent: (number | string)[], from: string) => {
      calls += 1;
      const call = `${page}-${calls}`;
      held = { call, pieces: new Map(list) };
      return host.invokeWithText(command, args, { keys: keys.join("\n"), changed: sent, call, base: from });
    };
    let answer = await send(changed, base ? base.call : "");
    if ("resend" in answer) {
      answer = await send(list.flatMap(([, text], i) => [i, text]), "");
      if ("resend" in answer) throw new Error("the host did not take the text's pieces");
    }
    return answer.reply;
  });
}
