// The story told in a paragraph, editable at the top of the synopsis; the story page's other
// steps follow it.

import { AutoGrowText } from "../widgets/AutoGrowText";
import { interfaceText } from "../text";

interface StoryParagraphLineProps {
  paragraph: string;
  onChange: (text: string) => void;
}

export function StoryParagraphLine({ paragraph, onChange }: StoryParagraphLineProps) {
  return (
    <label className="notes-line notes-paragraph">
      <span className="notes-line-label">{interfaceText.ui.notes.paragraphLabel}</span>
      <AutoGrowText
        className="notes-line-input is-long"
        value={paragraph}
        placeholder={interfaceText.story.steps[2]?.placeholder}
        onChange={onChange}
      />
    </label>
  );
}
