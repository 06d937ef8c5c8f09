#pragma once
// The collection window templates: "Windows/HammersWindow", "Windows/TreasuresWindow", "Windows/GemsWindow".
// Each is a full-screen element with its window component, a "Background" (the backdrop, catching every
// tap) and a "Container" with the page inside the safe area:
//
//   Header        the title ribbon at the top
//   CloseButton   top right, as in the settings window
//   Box           the panel holding the scroll view "Pages" (masked; its "Content" lays the pages out in
//                 one row), each page a 3 x 3 grid of cells: a cell shows the preview picture, a gem's
//                 family silhouette behind its picture, and a count ("3/5") under it
//   PageButtons   one dot per page under the box, the current one lit; PrevButton and NextButton beside it
//
// Background and container start inactive and transparent; the show brings them in.

namespace brittle {

void RegisterCollectionLayouts();

}  // namespace brittle
