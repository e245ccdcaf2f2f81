// The story told in a paragraph, editable at the top of the synopsis; the story page's other
// steps follow it.

import { useId } from "react";
import { AutoGrowText } from "../widgets/AutoGrowText";
import { interfaceText } from "../text";

interface StoryParagraphLineProps {
  paragraph: string;
  onChange: (text: string) => void;
}

export function StoryParagraphLine({ paragraph, onChange }: StoryParagraphLineProps) {
  // Named by its label alone, not by the label with the paragraph written in it.
  const labelId = useId();
  return (
    <label className="notes-line notes-paragraph">
      <span className="notes-line-label" id={labelId}>
        {interfaceText.ui.notes.paragraphLabel}
      </span>
      <AutoGrowText
        aria-labelledby={labelId}
        className="notes-line-input is-long"
        value={paragraph}
        placeholder={interfaceText.story.steps[2]?.placeholder}
        onChange={onChange}
      />
    </label>
  );
}
