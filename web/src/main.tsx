import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./style_sheet";
import { interfaceText } from "./text";

function Placeholder() {
  return <main className="screen">{interfaceText.ui.appName}</main>;
}

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <Placeholder />
  </StrictMode>,
);
