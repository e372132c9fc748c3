// The help pages shipped with the program: one HTML page per help topic, in a Japanese
// and an English folder, opened in the desktop's web browser.
#pragma once

#include <QUrl>
#include <string>
#include <vector>

#include "HelpTopics.h"

namespace kobarin {

// Every context number that has a page of its own.
const std::vector<int>& HelpContextNumbers();

// The page of a topic inside a language folder ("main.html"); "index.html", the table
// of contents, for a number without a topic.
std::string HelpPage(int contextNumber);

// The file:// URL of a topic under `helpDir`, the folder that holds "ja" and "en".
// A page missing in the chosen language is taken from the other one, and a missing topic
// falls back to the table of contents; an empty URL when none of these exists.
QUrl HelpUrl(int contextNumber, bool english, const std::string& helpDir);

// Opens the topic in the default browser. When the pages are not installed or no browser
// can be started, says so in a message box and returns false.
bool ShowHelp(int contextNumber, bool english);

}  // namespace kobarin
