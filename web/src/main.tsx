// The interface's entry: the style sheet, then the App rendered into #root, once.
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./style_sheet";
import "./style_sheet/shared_pieces.css";
import "./style_sheet/show_work.css";
import "./style_sheet/start.css";
import "./style_sheet/fresh.css";
import { App } from "./app/App";

const root = document.getElementById("root");
if (!root) throw new Error("index.html has no #root element");
createRoot(root).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
