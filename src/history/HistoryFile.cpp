#include "HistoryFile.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kobarin {

namespace {

constexpr std::string_view kHeader = "Kobarin history 1";
constexpr char kHex[] = "0123456789abcdef";

// The ten bytes of an extended value, as 20 hexadecimal digits.
void PutValue(std::string& out, Value v) {
  unsigned char b[10];
  std::memcpy(b, &v, sizeof b);
  for (unsigned char c : b) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads one space-separated field off the front of `line`.
std::string_view Field(std::string_view& line) {
  const size_t space = line.find(' ');
  std::string_view f = line.substr(0, space);
  line.remove_prefix(space == std::string_view::npos ? line.size() : space + 1);
  return f;
}

bool GetValue(std::string_view f, Value& v) {
  if (f.size() != 20) return false;
  unsigned char b[10];
  for (size_t i = 0; i < 10; ++i) {
    const int hi = HexValue(f[2 * i]), lo = HexValue(f[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    b[i] = static_cast<unsigned char>(hi << 4 | lo);
  }
  v = 0;
  std::memcpy(&v, b, sizeof b);
  return true;
}

template <typename T>
bool GetNumber(std::string_view f, T& n) {
  const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), n);
  return ec == std::errc() && end == f.data() + f.size();
}

bool GetFormat(std::string_view f, std::uint8_t& format) {
  unsigned n = 0;
  if (!GetNumber(f, n) || n > 0xFF || (n & 0x1F) < 2 || (n & 0x1F) > 18 || (n & 0x60)) return false;
  format = static_cast<std::uint8_t>(n);
  return true;
}

// An expression's line breaks and backslashes escaped, so that a row is one line.
void PutText(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
}

bool GetText(std::string_view f, std::string& text) {
  text.clear();
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '\\') {
      text += f[i];
      continue;
    }
    if (++i == f.size()) return false;
    switch (f[i]) {
      case '\\':
        text += '\\';
        break;
      case 'r':
        text += '\r';
        break;
      case 'n':
        text += '\n';
        break;
      default:
        return false;
    }
  }
  return true;
}

struct CommonRow {
  Value tisu, enza, hienza;
  std::uint16_t code;
  std::uint8_t outSign, format;
};
struct InfixRow {
  Value tisu;
  std::uint8_t format;
  std::size_t start, length;  // in the expressions' text
};

}  // namespace

std::string HistoryFileText(const CalculationsRecordStore& store, int limit) {
  const bool common = store.CommonInUse();
  const RecordList& list = *store.ListView();
  const int count = list.Count();
  const int first = limit >= 0 && count > limit ? count - limit : 0;
  std::string out;
  out.reserve(static_cast<std::size_t>(count - first) * (common ? 80 : 48) + 64);
  out += kHeader;
  out += common ? "\ncommon\n" : "\ninfix\n";
  out += std::to_string(count - first);
  out += '\n';
  for (int row = first; row < count; ++row) {
    out += std::to_string(list.Format(row));
    out += ' ';
    PutValue(out, list.ItemValue(row));
    out += ' ';
    if (common) {
      const CommonRecordList& c = store.CommonList;
      PutValue(out, c.Enza(row));
      out += ' ';
      PutValue(out, c.Hienza(row));
      out += ' ';
      out += std::to_string(c.Code(row));
      out += ' ';
      out += std::to_string(static_cast<int>(c.OutSign(row)));
    } else {
      PutText(out, store.InfixList.Expression(row));
    }
    out += '\n';
  }
  out += "end\n";
  return out;
}

bool ReadHistoryFileText(std::string_view text, CalculationsRecordStore& store, std::string* why) {
  auto fail = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  auto nextLine = [&text](std::string_view& line) {
    const size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return false;
    line = text.substr(0, nl);
    text.remove_prefix(nl + 1);
    return true;
  };
  std::string_view line;
  if (!nextLine(line) || line != kHeader) return fail("not a history file");
  if (!nextLine(line) || (line != "common" && line != "infix")) return fail("no list named");
  const bool common = line == "common";
  std::size_t count = 0;
  if (!nextLine(line) || !GetNumber(line, count)) return fail("no row count");
  // Rows are read completely before any reaches the store.
  std::vector<CommonRow> commonRows;
  std::vector<InfixRow> infixRows;
  std::string expressions, expression;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string where = "row " + std::to_string(i + 1);
    if (!nextLine(line)) return fail(where + " missing");
    std::uint8_t format = 0;
    Value tisu = 0;
    if (!GetFormat(Field(line), format) || !GetValue(Field(line), tisu))
      return fail(where + " damaged");
    if (common) {
      CommonRow r{tisu, 0, 0, 0, 0, format};
      unsigned outSign = 0;
      if (!GetValue(Field(line), r.enza) || !GetValue(Field(line), r.hienza) ||
          !GetNumber(Field(line), r.code) || !GetNumber(Field(line), outSign) || outSign > 2 ||
          !line.empty())
        return fail(where + " damaged");
      r.outSign = static_cast<std::uint8_t>(outSign);
      commonRows.push_back(r);
    } else {
      if (!GetText(line, expression)) return fail(where + " damaged");
      infixRows.push_back({tisu, format, expressions.size(), expression.size()});
      expressions += expression;
    }
  }
  if (!nextLine(line) || line != "end" || !text.empty()) return fail("no proper end");

  store.CommonList.Clear();
  store.InfixList.Clear();
  store.ChooseList(common ? TCalcOrder::Common : TCalcOrder::InfixNotation);
  for (const CommonRow& r : commonRows)
    store.CommonList.Add(r.tisu, r.enza, r.hienza, r.code, static_cast<TOutSign>(r.outSign),
                         r.format);
  for (const InfixRow& r : infixRows)
    store.InfixList.Add(r.tisu, std::string_view(expressions).substr(r.start, r.length), r.format);
  return true;
}

}  // namespace kobarin
