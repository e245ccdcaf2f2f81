// Fills the `{name}` placeholders of the interface's texts.

export type TemplateValue = string | number | boolean | null | undefined;

const PLACEHOLDER = /\{(\w+)\}/g;

/**
 * Replaces each `{name}` (ASCII letters, digits, underscore) with the text of `values[name]`.
 * A name without a value, or whose value is null or undefined, stays as written; 0 and "" do
 * replace their placeholder. Any other brace is left alone.
 */
export function fillTemplate(template: string, values: Record<string, TemplateValue> = {}): string {
  return template.replace(PLACEHOLDER, (whole, name: string) => {
    if (!Object.prototype.hasOwnProperty.call(values, name)) return whole;
    const value = values[name];
    return value === null || value === undefined ? whole : String(value);
  });
}
