// ESLint for the interface: the recommended rules of ESLint, typescript-eslint and React's hooks.
// Run with `npx eslint` in this folder; scripts/test.sh fails on any error or warning.
import { defineConfig } from "eslint/config";

// Before typescript-eslint is first loaded: it gets the TypeScript that it can parse with.
await import("vesperline-lint-typescript");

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
    // Rules that need the types, for the TypeScript of the page, its tests and its build: a
    // promise that is neither awaited, caught nor handed on, or one given where nothing waits
    // for it (an event handler, a condition), loses its failure and its order.
    files: ["**/*.{ts,tsx}"],
    languageOptions: {
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname },
    },
    rules: {
      "@typescript-eslint/no-floating-promises": "error",
      "@typescript-eslint/no-misused-promises": "error",
    },
  },
  {
    files: ["vite.config.ts", "eslint.config.js", "eslint.scripts.config.js", "scripts/**", "test/**", "**/*.test.{ts,tsx}"],
    languageOptions: {
      globals: { ...globals.node },
    },
  },
);
