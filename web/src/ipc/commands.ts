// The program's own commands that are not about the notebook file (those are `bookCommands`).
import { inNativeShell, invoke } from "./bridge";

/** Has the user's e-mail program start a message to the address: the host starts it; outside the
 *  program (a plain browser) the page follows a mailto: link to it. */
export async function sendFeedback(address: string): Promise<void> {
  if (!inNativeShell()) {
    window.location.href = `mailto:${address}`;
    return;
  }
  await invoke("send_feedback", { address });
}
