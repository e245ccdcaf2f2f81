import { afterEach, describe, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import { cassetteLabel, isPlaylistLink, mixLabel, openLink } from "./moodPlaylist";

describe("isPlaylistLink", () => {
  test.each([
    ["https://open.spotify.com/playlist/37i9", true],
    ["  http://music.apple.com/x  ", true],
    ["HTTPS://YOUTUBE.COM/watch", true],
    ["https://a.b", true],
    ["https://localhost", false],
    ["https://.com", false],
    ["https://example.", false],
    ["ftp://example.com", false],
    ["open.spotify.com/playlist", false],
    ["", false],
  ])("%j is a playlist link: %s", (link, expected) => {
    expect(isPlaylistLink(link)).toBe(expected);
  });
});

describe("labels", () => {
  test.each([
    ["Night Ferry", { url: "", label: "  Late drive  " }, "Late drive"],
    ["Night Ferry", { url: "", label: "" }, "Night Ferry MIX"],
    ["A Title Far Too Long", { url: "", label: " " }, "A Title Far Too Long"],
    ["A Title Far Too Long For Any Tape", { url: "", label: "" }, "MIX"],
  ])("the mix of %j with %j is named %j", (title, playlist, label) => {
    expect(mixLabel(title, playlist)).toBe(label);
  });

  test.each([
    ["Late drive", "https://open.spotify.com/x", "Open playlist: Late drive"],
    ["Late drive", "spotify.com", "Add a playlist link below"],
    ["Late drive", "", "Add a playlist link below"],
  ])("the cassette of %j with link %j reads %j", (label, link, text) => {
    expect(cassetteLabel(label, link)).toBe(text);
  });
});

describe("openLink", () => {
  let host: HostDouble | undefined;
  afterEach(() => {
    host?.remove();
    host = undefined;
    vi.restoreAllMocks();
  });

  test("inside the program the system opener gets the link; its failure is the call's, and no window is opened", async () => {
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    host = installHostDouble(() => null);
    await openLink("https://example.com/list");
    expect(host.calls).toEqual([{ command: "plugin:opener|open_url", args: { url: "https://example.com/list" } }]);
    host.answer(() => {
      throw new Error("Launcher xdg-open failed with 3");
    });
    await expect(openLink("https://example.com/list")).rejects.toThrow("Launcher xdg-open failed with 3");
    expect(open).not.toHaveBeenCalled();
  });

  test("outside the program the link opens in a new browser window without access to the page", async () => {
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    await openLink("https://example.com/list");
    expect(open).toHaveBeenCalledWith("https://example.com/list", "_blank", "noopener,noreferrer");
  });
});
