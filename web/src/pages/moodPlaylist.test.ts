import { describe, expect, test } from "vitest";
import { cassetteLabel, isPlaylistLink, mixLabel } from "./moodPlaylist";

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

  // The system opener would read what follows a line break as a target of its own, and a blank
  // splits the link: a control character or white space anywhere inside refuses the link.
  test.each([
    ["https://x.example\nfile:///etc/passwd"],
    ["https://x.example\rfile:///etc/passwd"],
    ["https://x.example\r\nfile:///etc/passwd"],
    ["https://x.example/a b"],
    ["https://x.example/\ta"],
    ["https://x.example/\va"],
    ["https://x.example/\fa"],
    ["https://x.example/\u0000a"],
    ["https://x.example/\u001b[0m"],
    ["https://x.example/\u007f"],
    ["https://x.example/\u0085a"],
    ["https://x.example/\u009fa"],
    ["https://x.example/\u00a0a"],
    ["https://x.example/\u1680a"],
    ["https://x.example/\u2003a"],
    ["https://x.example/\u2028file:///etc/passwd"],
    ["https://x.example/\u2029a"],
    ["https://x.example/\u202fa"],
    ["https://x.example/\u205fa"],
    ["https://x.example/\u3000a"],
    ["https://x.example/\ufeffa"],
    ["https://x \n.example"],
  ])("%j, holding a control character or white space, is no playlist link", (link) => {
    expect(isPlaylistLink(link)).toBe(false);
    expect(cassetteLabel("Late drive", link)).toBe("Add a playlist link below");
  });

  test.each([
    ["  https://x.example/list\n"],
    ["https://x.example/%0Afile:///etc/passwd"],
    ["https://x.example/caf\u00e9/\u2030/\u{1f3b5}"],
  ])("%j, with white space only at its ends or escaped, is a playlist link", (link) => {
    expect(isPlaylistLink(link)).toBe(true);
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
