// The interface language. Japanese is the source text of every string; English is
// a translation compiled into the program, so it cannot go missing at run time.
#pragma once

class QCoreApplication;

namespace kobarin {

// Installs the translators for the chosen language, replacing any this function
// installed before; call it before the first window is created. English loads the
// program's English texts; Japanese keeps the source texts and adds Qt's own Japanese
// texts (standard dialog buttons) when the system has them. Returns false only when
// English was asked for and its texts could not be loaded.
bool InstallTranslation(QCoreApplication& app, bool english);

}  // namespace kobarin
