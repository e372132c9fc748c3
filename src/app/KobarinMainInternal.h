// What the files of the main window share and nothing else needs.
#pragma once

namespace kobarin {

// The start-up entry keeps one name whatever the interface language.
inline constexpr char kEntryTitle[] = "Kobarin電卓";

}  // namespace kobarin
