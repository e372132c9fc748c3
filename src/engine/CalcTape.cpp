#include "CalcTape.h"

#include <algorithm>

namespace kobarin {

void CalcTape::SetKeep(int steps) {
  keep_ = std::clamp(steps, kTapeMinSteps, kTapeMaxSteps);
}

void CalcTape::Clear() {
  inputs_.clear();
  steps_.clear();
  shownFrom_ = 0;
  replayable_ = true;
  ++generation_;
}

std::size_t CalcTape::AddInput(const TapeInput& in) {
  if (!replayable_) return 0;
  if (inputs_.size() >= kTapeInputLimit) {
    // Too long to replay in reasonable time and room: what is kept is shown only.
    replayable_ = false;
    inputs_.clear();
    inputs_.shrink_to_fit();
    for (auto& s : steps_) s.correctable = false;
    return 0;
  }
  inputs_.push_back(in);
  return inputs_.size() - 1;
}

std::size_t CalcTape::First() const {
  const std::size_t keep = static_cast<std::size_t>(keep_);
  const std::size_t byKeep = steps_.size() > keep ? steps_.size() - keep : 0;
  return std::max(shownFrom_, byKeep);
}

const TapeStep* CalcTape::Step(int number) const {
  if (number < 1) return nullptr;
  const std::size_t index = shownFrom_ + static_cast<std::size_t>(number - 1);
  if (index < First() || index >= steps_.size()) return nullptr;
  return &steps_[index];
}

namespace {

std::string KeySymbol(DKCode key, bool result, const KeyTexts& texts, bool error = false) {
  if (error) return "!";
  if (result) return "*";
  if (key == dk::Multiply) return "\u00D7";
  if (key == dk::Divide) return "\u00F7";
  return DKCodeToStr(key, 1, texts);
}

}  // namespace

std::string TapeSymbol(const TapeStep& step, const KeyTexts& texts) {
  return KeySymbol(step.key, step.result, texts, step.error);
}

std::string TapeRecordedSymbol(const TapeStep& step, const KeyTexts& texts) {
  return step.recordedKey == 0 && !step.recordedResult
             ? std::string()
             : KeySymbol(step.recordedKey, step.recordedResult, texts);
}

int TextColumns(std::string_view s) {
  int n = 0;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < len && i + static_cast<std::size_t>(k) < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0xFFE0 && cp <= 0xFFE6);
    n += wide ? 2 : 1;
    i += static_cast<std::size_t>(len);
  }
  return n;
}

std::vector<std::string> TapeLines(const CalcTape& tape, const KeyTexts& texts) {
  const auto& steps = tape.AllSteps();
  const std::size_t first = tape.First();
  int width = 1, symbolWidth = 1;
  for (std::size_t i = first; i < steps.size(); ++i) {
    width = std::max(width, TextColumns(steps[i].valueText));
    symbolWidth = std::max(symbolWidth, TextColumns(TapeSymbol(steps[i], texts)));
  }
  std::vector<std::string> lines;
  lines.reserve(steps.size() - first);
  for (std::size_t i = first; i < steps.size(); ++i) {
    const TapeStep& s = steps[i];
    std::string number = std::to_string(tape.NumberOf(i));
    std::string line(static_cast<std::size_t>(std::max(0, 4 - static_cast<int>(number.size()))),
                     ' ');
    line += number + "  ";
    line += std::string(static_cast<std::size_t>(width - TextColumns(s.valueText)), ' ');
    line += s.valueText;
    const std::string symbol = TapeSymbol(s, texts);
    line += " " + symbol;
    if (s.mismatch) {
      line += std::string(static_cast<std::size_t>(symbolWidth - TextColumns(symbol)), ' ');
      line += "  \u2260 " + (s.recordedHasValue ? s.recordedText + " " : std::string()) +
              TapeRecordedSymbol(s, texts);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

bool SpellNumberKeys(std::string_view text, std::string_view decimalSep,
                     std::vector<DKCode>& keys) {
  keys.clear();
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      keys.push_back(static_cast<DKCode>(dk::Digit0 + (c - '0')));
      ++digits;
    } else if (!point && (c == '.' || text.substr(i, decimalSep.size()) == decimalSep)) {
      keys.push_back(dk::Decimal);
      point = true;
      if (c != '.') i += decimalSep.size() - 1;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (negative) keys.push_back(dk::PlusMinus);
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool expNegative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) expNegative = text[i++] == '-';
    keys.push_back(dk::E);
    int expDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++expDigits)
      keys.push_back(static_cast<DKCode>(dk::Digit0 + (text[i] - '0')));
    if (expDigits == 0) return false;
    if (expNegative) keys.push_back(dk::PlusMinus);
  }
  return i == text.size();
}

}  // namespace kobarin
