// The program's own commands that are not about the notebook file (those are `bookCommands`).
import { invoke } from "./bridge";

/** Sets the menu's Notebook style items: null disables them, else the one style checked. */
export async function setMenuStyle(style: string | null): Promise<void> {
  await invoke("set_notebook_menu", { style });
}

/** Has the host start a message to the address in the user's e-mail program. */
export async function sendFeedback(address: string): Promise<void> {
  await invoke("send_feedback", { address });
}
