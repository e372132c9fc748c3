#include "KeyListCore.h"

#include <algorithm>

namespace kobarin {

namespace {

// n × num / den to the nearest integer, halves to even.
int RoundRatio(int n, int num, int den) {
  const long long p = static_cast<long long>(n) * num;
  long long q = p / den;
  const long long r = p % den;
  if (2 * r > den || (2 * r == den && q % 2 != 0)) ++q;
  return static_cast<int>(q);
}

}  // namespace

std::array<std::vector<DKCode>, kKeyCategoryCount> KeyListGroups(const KeyTexts& texts) {
  std::array<std::vector<DKCode>, kKeyCategoryCount> groups;
  for (int i = 0; i <= 0xFF; ++i) {
    const auto code = static_cast<DKCode>(i);
    // The second tax-deducted keys, the window commands and the original-value key
    // are not for a palette.
    if (code == 0x63 || code == 0x69 || code == 0xC0 || code == 0xC1 || code == 0xF1) continue;
    if (DKCodeToStr(code, 1, texts).empty()) continue;
    groups[static_cast<std::size_t>(KeyCategory(code))].push_back(code);
  }
  // Codes ascend, so moving Sin to ArcTan in front keeps them in that order.
  auto& trig = groups[5];
  std::stable_partition(trig.begin(), trig.end(), [](DKCode c) { return c >= 0x41 && c <= 0x46; });
  return groups;
}

std::string KeyListStatusText(const TKobarinKeyList& list, DKCode code, const std::string& hint,
                              bool jp) {
  ShortCut s1, s2;
  DKCodeToTShortCut(list, code, s1, s2);
  std::string text;
  if (s1 != 0) text = "[" + ShortCutToText(s1, jp) + "]";
  const bool digit = code >= 0x10 && code <= 0x19;
  if (s2 != 0 && !digit) text += ", [" + ShortCutToText(s2, jp) + "]";
  return text + " " + hint;
}

int KeyListButtonWidth(int widestCaption) {
  return RoundRatio(widestCaption, 11, 10);
}

int KeyListHeight(int width) {
  return RoundRatio(width, 1618, 1000);
}

}  // namespace kobarin
