import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { defineConfig, type Plugin } from "vite";
import { configDefaults } from "vitest/config";
import react from "@vitejs/plugin-react";

const require = createRequire(import.meta.url);

/** The font families served with the document; their licences go out beside them. */
const FONT_PACKAGES = ["literata", "courier-prime", "special-elite"];

function shipFontLicences(): Plugin {
  return {
    name: "vesperline-font-licences",
    apply: "build",
    generateBundle() {
      for (const name of FONT_PACKAGES) {
        const file = require.resolve(`@fontsource/${name}/LICENSE`);
        this.emitFile({ type: "asset", fileName: `licences/${name}-OFL.txt`, source: readFileSync(file, "utf8") });
      }
    },
  };
}

const ZONED_TESTS = "src/**/*.zoned.test.{ts,tsx}";
/** UTC, a zone with a daylight-saving change, and one half an hour off the hour. */
const TEST_TIME_ZONES = ["UTC", "America/New_York", "Asia/Kolkata"];

export default defineConfig({
  plugins: [react(), shipFontLicences()],
  base: "/",
  build: {
    outDir: "dist",
    emptyOutDir: true,
    // The document is served from the program itself; no legacy browsers to care for.
    target: "es2022",
    // Pictures and fonts stay files under /assets/ (the logo and the fonts are fetched by path),
    // except the leather grain, which is written into the style sheet: the web view reads files of
    // the program's own scheme in parts, and a texture first painted from a part of its bytes
    // stayed that way (its rows repeated the first ones: the leather showed as vertical stripes).
    assetsInlineLimit: (file: string) => file.endsWith("/leather-grain.webp"),
    // The Record of Work's PDF writer (with its font engine), loaded on demand, is one chunk of
    // about 1.1 MB; the start-up bundle stays far below this.
    chunkSizeWarningLimit: 1200,
  },
  test: {
    environment: "jsdom",
    globals: true,
    setupFiles: ["./test/timerGuard.ts", "./test/setup.ts"],
    // Component tests render whole screens; on a busy two-core machine one can take seconds.
    testTimeout: 30000,
    projects: [
      {
        extends: true,
        test: {
          name: "web",
          include: ["src/**/*.test.{ts,tsx}", "test/**/*.test.{ts,tsx}"],
          exclude: [...configDefaults.exclude, ZONED_TESTS],
        },
      },
      // Tests of local-time arithmetic run once in each of these zones, the zone set before any
      // date is made (each of these files checks that it took effect).
      ...TEST_TIME_ZONES.map((zone) => ({
        extends: true as const,
        test: { name: `zone ${zone}`, include: [ZONED_TESTS], env: { TZ: zone } },
      })),
    ],
  },
});
