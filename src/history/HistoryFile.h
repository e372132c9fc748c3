// The history kept between runs: the rows of the list in use as a text file, every
// value in its exact bytes, so that each row reads back with the same number texts.
#pragma once

#include <string>
#include <string_view>

#include "CalculationsRecordCore.h"

namespace kobarin {

// The list in use as the file's text, at most its last `limit` rows.
std::string HistoryFileText(const CalculationsRecordStore& store, int limit);

// Reads a history file's text into the store's lists (emptied first) and makes the list
// it names the one in use. On a damaged text the store is left as it was and `why`
// tells what is wrong.
bool ReadHistoryFileText(std::string_view text, CalculationsRecordStore& store, std::string* why);

}  // namespace kobarin
