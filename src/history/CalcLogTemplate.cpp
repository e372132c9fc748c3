#include "CalcLogTemplate.h"

namespace kobarin {
namespace {

char FoldAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Every placeholder is two ASCII characters, so a byte-wise match is safe in UTF-8.
// Matches are not rescanned within the same step, only by later steps.
void ReplaceAllNoCase(const std::string& in, char p0, char p1, std::string_view rep,
                      std::string& out) {
  out.clear();
  const size_t n = in.size();
  size_t i = 0;
  while (i < n) {
    if (i + 1 < n && in[i] == p0 && FoldAscii(in[i + 1]) == p1) {
      out.append(rep);
      i += 2;
    } else {
      out.push_back(in[i]);
      ++i;
    }
  }
}

}  // namespace

std::string_view CalcLogPattern(std::string_view tmpl) {
  const size_t bar = tmpl.find('|');
  return bar == std::string_view::npos ? tmpl : tmpl.substr(bar + 1);
}

void ExpandCalcLogPattern(std::string_view pattern, const CalcLogFields& fields, std::string& out,
                          std::string& scratch) {
  out.assign(pattern);
  const struct {
    char p0, p1;
    std::string_view rep;
  } steps[] = {
      {'%', '=', fields.eqPer}, {'%', 'H', fields.hienza}, {'%', 'C', fields.command},
      {'%', 'E', fields.enza},  {'%', 'V', fields.value},  {'\\', 'T', "\t"},
  };
  for (const auto& s : steps) {
    ReplaceAllNoCase(out, s.p0, s.p1, s.rep, scratch);
    out.swap(scratch);
  }
}

std::string ExpandCalcLogTemplate(std::string_view tmpl, const CalcLogFields& fields) {
  std::string out, scratch;
  ExpandCalcLogPattern(CalcLogPattern(tmpl), fields, out, scratch);
  return out;
}

std::string CalcLogSample(std::string_view tmpl) {
  return ExpandCalcLogTemplate(tmpl, {"=", "1", "+", "2", "3"});
}

std::string CalcLogFSample(std::string_view tmpl) {
  return ExpandCalcLogTemplate(tmpl, {"", "", "Log", "100", "2"});
}

void TrimRightControls(std::string& text) {
  size_t end = text.size();
  while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  text.resize(end);
}

}  // namespace kobarin
