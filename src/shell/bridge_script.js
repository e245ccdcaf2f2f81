// @ts-check
// The bridge the shell injects at document start into the main frame of the page: the global
// `window.__VESPERLINE__` and the link rule for clicks on outside links. The file is one function
// expression; the shell calls it with the script message channel's name and this run's token, so
// that only messages carrying the token are answered, with the name of the note that asks for a
// call sending a long text again with every piece, and with the channel and characters of the
// input markers.

/** @typedef {{ postMessage(message: unknown): Promise<unknown> }} Channel */
/** @typedef {{ event: string, handler: (payload: unknown) => void }} Listener */
/** @typedef {{ name: string, type: string, modified: number, data: string }} HostFile */
/** @typedef {{ target: EventTarget | null, clientX: number, clientY: number, screenX: number, screenY: number, at: number }} NativeDrop */

/**
 * @param {string} channelName
 * @param {string} token
 * @param {string} resendNote
 * @param {string} inputChannelName
 * @param {number} firstMark
 * @param {number} markCount
 */
(channelName, token, resendNote, inputChannelName, firstMark, markCount) => {
  "use strict";
  if (window.top !== window) return;
  const webkit = /** @type {{ webkit?: { messageHandlers?: Record<string, Channel | undefined> } }} */ (
    /** @type {unknown} */ (window)
  ).webkit;
  const handlers = webkit && webkit.messageHandlers;
  const channel = handlers && handlers[channelName];
  if (!channel) return;
  const post = channel.postMessage.bind(channel);

  // The order of input: a click that comes while keys typed before it may still be on their way
  // waits in the shell, which sends a marker behind those keys (the release of a key whose
  // character no keyboard types). The marker is the shell's alone: it goes no further than here,
  // and its number goes back to the shell, which then lets the click follow. While the click waits,
  // the shell asks how many key events the engine has given the page, to tell a page still taking
  // keys from one that has lost the marker (a key event a script makes is not counted).
  const inputChannel = handlers ? handlers[inputChannelName] : undefined;
  let keyEvents = 0;
  window.addEventListener("keydown", (event) => {
    if (event.isTrusted) keyEvents += 1;
  }, true);
  window.addEventListener("keyup", (event) => {
    if (!event.isTrusted) return;
    keyEvents += 1;
    if (event.key.length !== 1) return;
    const mark = event.key.charCodeAt(0) - firstMark;
    if (mark < 0 || mark >= markCount) return;
    event.stopImmediatePropagation();
    event.preventDefault();
    // Nothing comes back for a marker; one that never arrives the shell notices by itself, by the
    // count of key events the page has taken.
    if (inputChannel) void inputChannel.postMessage(mark);
  }, true);
  const keyEventsSeen = () => keyEvents;
  // A click that waits for keys acts on what was under the pointer when its button went down, not
  // on what the keys before it have moved there since. The shell notes the press at once (the page
  // is then between two keys: it handles one at a time): what lies under the point, and where in
  // it. When the click's turn comes, the point where that same element now lies is given back as
  // the shift to make. When the element is gone or covered, the click goes where it was made;
  // never, though, into the field the keys were writing when it was not made there.
  /** @type {Map<number, { element: Element, x: number, y: number, dx: number, dy: number, writing: Element | null } | null>} */
  const presses = new Map();
  /**
   * @param {number} press
   * @param {number} x
   * @param {number} y
   */
  function notePress(press, x, y) {
    const element = document.elementFromPoint(x, y);
    const box = element && element.getBoundingClientRect();
    presses.set(press, element && box ? { element, x, y, dx: x - box.left, dy: y - box.top, writing: document.activeElement } : null);
    while (presses.size > markCount) presses.delete(/** @type {number} */ (presses.keys().next().value));
  }
  /**
   * @param {Element} outer
   * @param {Element | null} inner
   */
  const within = (outer, inner) => !!inner && (outer === inner || outer.contains(inner));
  /**
   * The shift [dx, dy] to give the press noted as `press`, or null when it must not act at all.
   * @param {number} press
   */
  function pressShift(press) {
    const note = presses.get(press);
    presses.delete(press);
    if (!note) return [0, 0];
    const { element, writing } = note;
    if (element.isConnected) {
      const box = element.getBoundingClientRect();
      const x = box.left + note.dx;
      const y = box.top + note.dy;
      if (x >= 0 && y >= 0 && x < innerWidth && y < innerHeight && within(element, document.elementFromPoint(x, y))) {
        return [x - note.x, y - note.y];
      }
    }
    const written = writing && writing !== document.body && writing !== document.documentElement ? writing : null;
    if (written && !within(written, element) && within(written, document.elementFromPoint(note.x, note.y))) return null;
    return [0, 0];
  }
  /** @type {Map<number, Listener>} */
  const listeners = new Map();
  let nextId = 1;

  /**
   * @param {unknown} cmd
   * @param {unknown} [args]
   * @returns {Promise<unknown>}
   */
  function invoke(cmd, args) {
    let message;
    try {
      message = { token, cmd: String(cmd), args: JSON.stringify(args === undefined ? {} : args) };
    } catch (error) {
      return Promise.reject(error);
    }
    return call(message).then(({ reply, text }) => readReply(reply, text));
  }
  /** @param {string} text */
  function wellFormed(text) {
    const check = /** @type {{ isWellFormed?: () => boolean }} */ (/** @type {unknown} */ (text)).isWellFormed;
    if (check) return check.call(text);
    return !/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?:^|[^\uD800-\uDBFF])[\uDC00-\uDFFF]/.test(text);
  }
  /**
   * Calls a command with its arguments and, beside them, a long text in pieces as the page's
   * held-text module sends it: `keys` (every piece's key, one per line), `changed` (the place and
   * text of each piece sent), the call's name `call` and `base`, the call whose pieces it leaves
   * out. Resolves with `{ reply }`, or with `{ resend: true }` when the host does not hold the
   * pieces left out (it then ran nothing). Keys or a text that are not well-formed UTF-16 have no
   * UTF-8 form to cross in and are refused here.
   * @param {unknown} cmd
   * @param {unknown} args
   * @param {{ keys: string, changed: (number | string)[], call: string, base: string }} text
   * @returns {Promise<{ reply: unknown } | { resend: true }>}
   */
  function invokeWithText(cmd, args, text) {
    let message;
    try {
      const { keys, changed, call, base } = text;
      if (typeof keys !== "string" || !Array.isArray(changed) || typeof call !== "string" || typeof base !== "string") {
        throw new TypeError("a long text is its keys, its changed pieces and the names of its calls");
      }
      if (!wellFormed(keys)) throw new TypeError("the keys of a long text are a well-formed text");
      for (let i = 1; i < changed.length; i += 2) {
        if (typeof changed[i] !== "string" || !wellFormed(/** @type {string} */ (changed[i]))) {
          throw new TypeError("a piece of a long text is a well-formed text");
        }
      }
      message = { token, cmd: String(cmd), args: JSON.stringify(args === undefined ? {} : args), keys, changed: Array.from(changed), call, base };
    } catch (error) {
      return Promise.reject(error);
    }
    return call(message).then(({ reply, text }) => {
      const note = reply && typeof reply === "object" ? /** @type {Record<string, unknown>} */ (reply)[resendNote] : undefined;
      if (typeof note === "string") return /** @type {{ resend: true }} */ ({ resend: true });
      return { reply: readReply(reply, text) };
    });
  }
  // Large replies: the program's extension of this page's process gives their text here under an
  // id, and the reply itself then carries only `{ shared: id }`. Each call names the id its reply's
  // text may come under (`reply`); a text is kept only under the id of a call still waiting for
  // its reply, once, and goes when that reply has been read or the call has failed.
  /** @type {Map<string, string | null>} */
  const waiting = new Map();
  let calls = 0;
  /**
   * Posts a call under a reply id of its own; resolves with the host's reply and the text given
   * under that id, if any.
   * @param {Record<string, unknown>} message
   * @returns {Promise<{ reply: unknown, text: { id: string, text: string | null } }>}
   */
  function call(message) {
    calls += 1;
    const id = `r${calls}`;
    waiting.set(id, null);
    const done = () => {
      const text = waiting.get(id) ?? null;
      waiting.delete(id);
      return { id, text };
    };
    return post({ ...message, reply: id }).then(
      (reply) => ({ reply, text: done() }),
      (error) => {
        done();
        throw error;
      },
    );
  }
  /**
   * @param {unknown} id
   * @param {unknown} text
   */
  function takeReply(id, text) {
    if (typeof id !== "string" || typeof text !== "string") throw new TypeError("a shared reply is an id and a text");
    if (waiting.get(id) !== null) throw new Error("no call waits for a reply's text under that id");
    waiting.set(id, text);
  }
  /**
   * A command's reply as the host answered it: its JSON text, or a note that its text was given
   * to `takeReply` under the call's id.
   * @param {unknown} reply
   * @param {{ id: string, text: string | null }} given
   */
  function readReply(reply, given) {
    if (typeof reply === "string") return JSON.parse(reply);
    const id = reply && typeof reply === "object" ? /** @type {{ shared?: unknown }} */ (reply).shared : undefined;
    if (typeof id !== "string") return null;
    if (id !== given.id || given.text === null) throw new Error("the reply's text did not reach the page");
    return JSON.parse(given.text);
  }
  /**
   * @param {unknown} event
   * @param {(payload: unknown) => void} handler
   */
  function on(event, handler) {
    const id = nextId++;
    listeners.set(id, { event: String(event), handler });
    return id;
  }
  /** @param {number} id */
  function off(id) {
    listeners.delete(id);
  }
  /**
   * @param {string} event
   * @param {unknown} payload
   */
  function emit(event, payload) {
    let delivered = 0;
    for (const listener of Array.from(listeners.values())) {
      if (listener.event !== event) continue;
      delivered += 1;
      try {
        listener.handler(payload);
      } catch (error) {
        console.error(error);
      }
    }
    return delivered;
  }
  // Files dropped from the desktop: the engine's own drop event carries no files, so the host
  // reads them and they follow in a second drop event on the same element. The engine's event is
  // noted here; whichever of it and the host's files comes second completes the pair.
  /** @type {NativeDrop | null} */
  let nativeDrop = null;
  /** @type {{ at: number, files: File[] } | null} */
  let hostFiles = null;
  const FRESH_MS = 5000;
  function dispatchDroppedFiles() {
    if (!nativeDrop || !hostFiles || Math.abs(nativeDrop.at - hostFiles.at) > FRESH_MS) return;
    const { target, clientX, clientY, screenX, screenY } = nativeDrop;
    const transfer = new DataTransfer();
    for (const file of hostFiles.files) transfer.items.add(file);
    nativeDrop = null;
    hostFiles = null;
    if (!target || !(/** @type {Node} */ (target).isConnected)) return;
    target.dispatchEvent(new DragEvent("drop", {
      bubbles: true, cancelable: true, composed: true, clientX, clientY, screenX, screenY, dataTransfer: transfer,
    }));
  }
  // A drag that started in the page (a card being reordered) brings nothing from the desktop: its
  // drop must not be paired with files the host delivers for a later drag from the desktop.
  let pageDrag = false;
  window.addEventListener("dragstart", (event) => {
    if (event.isTrusted) pageDrag = true;
  }, true);
  window.addEventListener("dragend", (event) => {
    if (event.isTrusted) pageDrag = false;
  }, true);
  window.addEventListener("drop", (event) => {
    if (!event.isTrusted || !event.dataTransfer || event.dataTransfer.files.length > 0) return;
    if (pageDrag) {
      pageDrag = false;
      return;
    }
    const { target, clientX, clientY, screenX, screenY } = event;
    nativeDrop = { target, clientX, clientY, screenX, screenY, at: Date.now() };
    setTimeout(dispatchDroppedFiles, 0);
  }, true);
  /** @param {HostFile[]} files */
  function deliverDroppedFiles(files) {
    hostFiles = {
      at: Date.now(),
      files: files.map(({ name, type, modified, data }) => {
        const text = atob(data);
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; i += 1) bytes[i] = text.charCodeAt(i);
        return new File([bytes], name, { type, lastModified: modified });
      }),
    };
    dispatchDroppedFiles();
  }

  Object.defineProperty(window, "__VESPERLINE__", {
    value: Object.freeze({ invoke, invokeWithText, on, off, emit, deliverDroppedFiles, takeReply, keyEventsSeen, notePress, pressShift }),
    writable: false,
    configurable: false,
    enumerable: false,
  });

  // Links outside the program open with the system's handler when they ask for a new browsing
  // context or are clicked with Control or Shift; every other click takes its ordinary course.
  const OUTSIDE = ["http:", "https:", "mailto:", "tel:"];
  document.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const target = /** @type {Node | null} */ (event.target);
    const start = target instanceof Element ? target : target && target.parentElement;
    const link = /** @type {HTMLAnchorElement | HTMLAreaElement | null} */ (
      start ? start.closest("a[href], area[href]") : null
    );
    if (!link) return;
    if (!(link.target === "_blank" || event.ctrlKey || event.shiftKey)) return;
    let url;
    try {
      url = new URL(link.href, document.baseURI);
    } catch {
      return;
    }
    if (!OUTSIDE.includes(url.protocol)) return;
    event.preventDefault();
    invoke("plugin:opener|open_url", { url: url.href }).catch((error) => console.error(error));
  });
}
