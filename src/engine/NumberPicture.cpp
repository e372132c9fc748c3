#include "NumberPicture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kobarin {
namespace {

enum class Kind { IntDigit, DecDigit, Point, Exponent, Literal };

struct Token {
  Kind kind = Kind::Literal;
  bool zero = false;   // a "0" placeholder rather than "#"
  std::string text{};  // literal text, or the exponent's "E"/"e"
  bool plus = false;   // exponent: sign always written
  int expDigits = 0;   // exponent: minimum digits
};

struct Layout {
  std::vector<Token> tokens;
  bool grouping = false;
  bool scientific = false;
  int intPlaces = 0;
  int minInt = 0;
  int maxDec = 0;
  int minDec = 0;
};

bool IsQuote(char c) {
  return c == '\'' || c == '"';
}

// Splits on ";" outside quotes; a fourth section and beyond are ignored.
std::vector<std::string_view> Sections(std::string_view picture) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i <= picture.size(); ++i) {
    if (i == picture.size() || (!quote && picture[i] == ';')) {
      sections.push_back(picture.substr(start, i - start));
      if (sections.size() == 3) break;
      start = i + 1;
    } else if (quote) {
      if (picture[i] == quote) quote = 0;
    } else if (IsQuote(picture[i])) {
      quote = picture[i];
    }
  }
  return sections;
}

void AddLiteral(std::vector<Token>& tokens, std::string_view text) {
  if (!tokens.empty() && tokens.back().kind == Kind::Literal) {
    tokens.back().text += text;
  } else {
    tokens.push_back({.kind = Kind::Literal, .text = std::string(text)});
  }
}

Layout Scan(std::string_view s) {
  Layout l;
  bool point = false, exponent = false;
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (IsQuote(c)) {
      const size_t close = s.find(c, i + 1);
      const size_t end = close == std::string_view::npos ? s.size() : close;
      AddLiteral(l.tokens, s.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    // Everything after the exponent is plain text.
    if (exponent) {
      AddLiteral(l.tokens, s.substr(i, 1));
    } else if (c == '0' || c == '#') {
      l.tokens.push_back({.kind = point ? Kind::DecDigit : Kind::IntDigit, .zero = c == '0'});
    } else if (c == '.') {
      if (!point) l.tokens.push_back({.kind = Kind::Point});
      point = true;
    } else if (c == ',') {
      l.grouping = true;
    } else if ((c == 'E' || c == 'e') && i + 2 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-') &&
               (s[i + 2] == '0' || s[i + 2] == '#')) {
      Token t{.kind = Kind::Exponent, .text = std::string(1, c), .plus = s[i + 1] == '+'};
      for (i += 2; i < s.size() && (s[i] == '0' || s[i] == '#'); ++i) t.expDigits += s[i] == '0';
      l.tokens.push_back(t);
      exponent = l.scientific = true;
      continue;
    } else {
      AddLiteral(l.tokens, s.substr(i, 1));
    }
    ++i;
  }
  int firstZero = -1, lastZero = -1;
  for (const Token& t : l.tokens) {
    if (t.kind == Kind::IntDigit) {
      if (t.zero && firstZero < 0) firstZero = l.intPlaces;
      ++l.intPlaces;
    } else if (t.kind == Kind::DecDigit) {
      if (t.zero) lastZero = l.maxDec;
      ++l.maxDec;
    }
  }
  l.minInt = firstZero < 0 ? 0 : l.intPlaces - firstZero;
  l.minDec = lastZero + 1;
  return l;
}

// The digits a section writes for a magnitude.
struct Digits {
  std::string integer;   // padded to the minimum, no leading zeros beyond it
  std::string fraction;  // trailing zeros trimmed down to the minimum
  int exponent = 0;
  bool zero = false;
  bool huge = false;  // too many integer digits for fixed notation
};

Digits DigitsFor(const Layout& l, Value magnitude) {
  Digits d;
  std::string all;  // the rounded significant text without its point
  size_t intLen = 0;
  if (l.scientific) {
    const size_t k = std::max(l.intPlaces, 1);
    const std::string s = FormatExponent(magnitude, static_cast<int>(k) + l.maxDec);
    const size_t e = s.find('E');
    all = s.substr(0, e);
    std::erase(all, '.');
    d.exponent = std::stoi(s.substr(e + 1)) - static_cast<int>(k - 1);
    intLen = k;
  } else {
    // 18 significant digits: all a value holds, so the picture's own decimals decide.
    const std::string s = FormatFixed(magnitude, 18, l.maxDec);
    if (s.find('E') != std::string::npos) {
      d.huge = true;
      return d;
    }
    all = s;
    intLen = s.find('.');
    if (intLen != std::string::npos) all.erase(intLen, 1);
    intLen = std::min(intLen, all.size());
  }
  d.zero = all.find_first_not_of('0') == std::string::npos;
  if (d.zero) d.exponent = 0;
  d.integer = all.substr(0, intLen);
  d.fraction = all.substr(intLen);
  // Only a "0" placeholder writes a leading zero.
  const size_t lead = d.integer.find_first_not_of('0');
  d.integer.erase(0, lead == std::string::npos ? d.integer.size() : lead);
  if (static_cast<int>(d.integer.size()) < l.minInt)
    d.integer.insert(0, l.minInt - d.integer.size(), '0');
  while (static_cast<int>(d.fraction.size()) > l.minDec && d.fraction.back() == '0')
    d.fraction.pop_back();
  return d;
}

std::string Render(const Layout& l, const Digits& d, bool minus, const NumberLocale& loc) {
  std::string out = minus ? "-" : "";
  const int n = static_cast<int>(d.integer.size());
  auto putDigit = [&](int i) {
    out += d.integer[i];
    const int fromRight = n - 1 - i;
    if (l.grouping && fromRight > 0 && fromRight % 3 == 0) out += loc.thousandSep;
  };
  bool integerDone = false;
  auto putAllInteger = [&] {
    if (integerDone) return;
    for (int i = 0; i < n; ++i) putDigit(i);
    integerDone = true;
  };
  int place = 0, decimal = 0;
  for (const Token& t : l.tokens) {
    switch (t.kind) {
      case Kind::IntDigit: {
        // Digits are right-aligned to the placeholders; the first one takes any surplus.
        const int fromRight = l.intPlaces - 1 - place;
        if (place == 0) {
          for (int i = 0; i < n - fromRight; ++i) putDigit(i);
        } else if (n - 1 - fromRight >= 0) {
          putDigit(n - 1 - fromRight);
        }
        ++place;
        integerDone = true;
        break;
      }
      case Kind::Point:
        putAllInteger();
        if (!d.fraction.empty()) out += loc.decimalSep;
        break;
      case Kind::DecDigit:
        if (decimal < static_cast<int>(d.fraction.size())) out += d.fraction[decimal];
        ++decimal;
        break;
      case Kind::Exponent: {
        putAllInteger();
        out += t.text;
        if (d.exponent < 0) {
          out += '-';
        } else if (t.plus) {
          out += '+';
        }
        const std::string x = std::to_string(std::abs(d.exponent));
        if (static_cast<int>(x.size()) < t.expDigits) out.append(t.expDigits - x.size(), '0');
        out += x;
        break;
      }
      case Kind::Literal:
        out += t.text;
        break;
    }
  }
  return out;
}

}  // namespace

std::string FormatFloatPicture(std::string_view picture, Value v, const NumberLocale& loc) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  if (picture.empty()) return FormatGeneral(v, 15, loc);
  const std::vector<std::string_view> sections = Sections(picture);
  auto section = [&](size_t i) { return i < sections.size() ? sections[i] : std::string_view(); };

  Value shown = std::fabs(v);
  bool minus = v < 0;
  std::string_view chosen = section(0);
  if (chosen.empty() ? v == 0 : DigitsFor(Scan(chosen), shown).zero) {
    // Whatever its sign, a value the first section shows as zero is written as zero.
    shown = 0;
    minus = false;
    if (!section(2).empty()) chosen = section(2);
  } else if (minus && !section(1).empty()) {
    chosen = section(1);
    minus = false;
  }
  if (chosen.empty()) return FormatGeneral(minus ? -shown : shown, 15, loc);
  const Layout layout = Scan(chosen);
  const Digits digits = DigitsFor(layout, shown);
  // Past 18 integer digits the picture cannot be honoured; the engine's fixed formats
  // fall back the same way.
  if (digits.huge) return FormatGeneral(v, 15, loc);
  return Render(layout, digits, minus, loc);
}

}  // namespace kobarin
