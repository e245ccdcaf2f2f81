// ESLint for the interface: the recommended rules of ESLint, typescript-eslint and React's hooks.
// Run with `npx eslint` in this folder; scripts/test.sh fails on any error or warning.
import { createRequire } from "node:module";
import { defineConfig } from "eslint/config";

// typescript-eslint parses with TypeScript's JavaScript API, which TypeScript 7 (the project's
// compiler, the one `tsc` runs) no longer ships. Within this ESLint process every request for
// `typescript` gets the 6.0 line instead, installed for this alone in lint/ (and so kept out of
// node_modules/.bin). It must be in place before typescript-eslint is first loaded.
const require = createRequire(import.meta.url);
const Module = require("node:module");
const parserTypeScript = require("vesperline-lint-typescript");
const resolveFilename = Module._resolveFilename;
Module._resolveFilename = function (request, ...rest) {
  return resolveFilename.call(this, request === "typescript" ? parserTypeScript : request, ...rest);
};

const { default: js } = await import("@eslint/js");
const { default: tseslint } = await import("typescript-eslint");
const { default: reactHooks } = await import("eslint-plugin-react-hooks");
const { default: globals } = await import("globals");

export default defineConfig(
  { ignores: ["dist/", "lint/"] },
  js.configs.recommended,
  tseslint.configs.recommended,
  reactHooks.configs.flat.recommended,
  {
    languageOptions: {
      globals: { ...globals.browser },
    },
    rules: {
      // What is left unused on purpose is named with a leading underscore (a property left out
      // of a copy, a loop's counted item), as TypeScript's own unused checks allow.
      "@typescript-eslint/no-unused-vars": ["error", { varsIgnorePattern: "^_", argsIgnorePattern: "^_" }],
    },
  },
  {
    files: ["vite.config.ts", "eslint.config.js", "scripts/**", "test/**", "**/*.test.{ts,tsx}"],
    languageOptions: {
      globals: { ...globals.node },
    },
  },
);
