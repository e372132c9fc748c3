#include "DateTimeCalcCore.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kobarin {

using namespace std::chrono;

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
constexpr TDateTime kFirstMoment{sys_days{year{1} / 1 / 1}};
constexpr TDateTime kEndMoment{sys_days{year{10000} / 1 / 1}};
// Beyond this the calendar types cannot name the year.
constexpr TDateTime kCalendarLow{sys_days{year{-32000} / 1 / 1}};
constexpr TDateTime kCalendarHigh{sys_days{year{32000} / 1 / 1}};

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Upper(text[at + i]) != Upper(word[i])) return false;
  return true;
}

std::string Number(std::int64_t v, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", digits, static_cast<long long>(v));
  return buf;
}

// The first n characters of UTF-8 text.
std::string Utf8Prefix(const std::string& s, int n) {
  size_t i = 0;
  for (int k = 0; k < n && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// a / b rounded half to even, b > 0.
std::int64_t RoundHalfEvenDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = FloorDiv(a, b);
  const std::int64_t r = a - q * b;  // 0 <= r < b
  if (2 * r > b || (2 * r == b && (q & 1))) ++q;
  return q;
}

struct Decoded {
  year_month_day date;
  int weekday;  // 0 Sunday
  std::int64_t hour, minute, second, msec;
  TNengoPos era;
};

class Formatter {
 public:
  Formatter(TDateTime t, const TNengoList& eras, const TFormatSettings& fs) : eras_(eras), fs_(fs) {
    const sys_days day = floor<days>(t);
    d_.date = year_month_day{day};
    d_.weekday = static_cast<int>(weekday{day}.c_encoding());
    const std::int64_t ms = (t - day).count();
    d_.hour = ms / 3'600'000;
    d_.minute = ms / 60'000 % 60;
    d_.second = ms / 1000 % 60;
    d_.msec = ms % 1000;
    d_.era = FindNengo(eras, d_.date);
  }

  std::string Run(std::string_view format) {
    Append(format);
    return out_;
  }

 private:
  // Formats inside formats (the short date inside "c") go one level deep, as far as a
  // format naming itself can lead.
  void Append(std::string_view f) {
    if (level_ >= 2) return;
    ++level_;
    char lastToken = ' ';
    size_t i = 0;
    while (i < f.size()) {
      const char c = f[i];
      char token = Upper(c);
      if (IsLetter(c)) {
        if (token == 'M' && lastToken == 'H') token = 'N';
        lastToken = token;
      }
      size_t count = 1;
      if (IsLetter(c) && token != 'A')
        while (i + count < f.size() && Upper(f[i + count]) == Upper(c)) ++count;
      switch (token) {
        case 'Y':
          out_ += count <= 2 ? Number(static_cast<int>(d_.date.year()) % 100, 2)
                             : Number(static_cast<int>(d_.date.year()), 4);
          break;
        case 'M': {
          const unsigned m = static_cast<unsigned>(d_.date.month());
          if (count <= 2) {
            out_ += Number(m, static_cast<int>(count));
          } else {
            out_ += (count == 3 ? fs_.shortMonthNames : fs_.longMonthNames)[m - 1];
          }
          break;
        }
        case 'N':
          out_ += Number(d_.minute, count >= 2 ? 2 : 1);
          break;
        case 'D':
          if (count <= 2) {
            out_ += Number(static_cast<unsigned>(d_.date.day()), static_cast<int>(count));
          } else if (count == 3) {
            out_ += fs_.shortDayNames[d_.weekday];
          } else if (count == 4) {
            out_ += fs_.longDayNames[d_.weekday];
          } else {
            Append(count == 5 ? fs_.shortDateFormat : fs_.longDateFormat);
          }
          break;
        case 'E':
          out_ += Number(d_.era.eraYear, count >= 3 ? 4 : static_cast<int>(count));
          break;
        case 'G':
          if (d_.era.index >= 0) {
            const std::string& name = eras_[d_.era.index].Nengo;
            out_ += count == 1 ? Utf8Prefix(name, fs_.eraAbbreviation) : name;
          }
          break;
        case 'H': {
          std::int64_t h = d_.hour;
          if (TwelveHourClockAfter(f, i + count)) {
            if (h == 0) h = 12;
            if (h > 12) h -= 12;
          }
          out_ += Number(h, count >= 2 ? 2 : 1);
          break;
        }
        case 'S':
          out_ += Number(d_.second, count >= 2 ? 2 : 1);
          break;
        case 'Z':
          out_ += Number(d_.msec, count >= 3 ? 3 : static_cast<int>(count));
          break;
        case 'T':
          Append(count == 1 ? fs_.shortTimeFormat : fs_.longTimeFormat);
          break;
        case 'C':
          Append(fs_.shortDateFormat);
          if (d_.hour || d_.minute || d_.second || d_.msec) {
            out_ += ' ';
            Append(fs_.longTimeFormat);
          }
          break;
        case 'A':
          count = AppendA(f, i);
          break;
        case '/':
          out_ += fs_.dateSeparator;
          break;
        case ':':
          out_ += fs_.timeSeparator;
          break;
        case '"':
        case '\'': {
          const size_t end = f.find(c, i + 1);
          out_ += f.substr(i + 1, end == std::string_view::npos ? end : end - i - 1);
          count = end == std::string_view::npos ? f.size() - i : end - i + 1;
          break;
        }
        default:
          out_.append(f.substr(i, count));
          break;
      }
      i += count;
    }
    --level_;
  }

  // "am/pm", "a/p", "ampm", "aaa", "aaaa" or a plain "a"; returns the characters used.
  size_t AppendA(std::string_view f, size_t i) {
    const bool pm = d_.hour >= 12;
    if (StartsWithNoCase(f, i, "am/pm")) {
      out_.append(f.substr(pm ? i + 3 : i, 2));
      return 5;
    }
    if (StartsWithNoCase(f, i, "a/p")) {
      out_.append(f.substr(pm ? i + 2 : i, 1));
      return 3;
    }
    if (StartsWithNoCase(f, i, "ampm")) {
      out_ += pm ? fs_.timePMString : fs_.timeAMString;
      return 4;
    }
    if (StartsWithNoCase(f, i, "aaaa")) {
      out_ += fs_.longDayNames[d_.weekday];
      return 4;
    }
    if (StartsWithNoCase(f, i, "aaa")) {
      out_ += fs_.shortDayNames[d_.weekday];
      return 3;
    }
    out_ += f[i];
    return 1;
  }

  static bool TwelveHourClockAfter(std::string_view f, size_t from) {
    char quote = 0;
    for (size_t i = from; i < f.size(); ++i) {
      if (quote) {
        if (f[i] == quote) quote = 0;
      } else if (f[i] == '"' || f[i] == '\'') {
        quote = f[i];
      } else if (StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p") ||
                 StartsWithNoCase(f, i, "ampm")) {
        return true;
      }
    }
    return false;
  }

  const TNengoList& eras_;
  const TFormatSettings& fs_;
  Decoded d_{};
  std::string out_;
  int level_ = 0;
};

// Every occurrence of word, in any letter case.
void ReplaceNoCase(std::string& s, std::string_view word, const std::string& with) {
  for (size_t i = 0; i + word.size() <= s.size();) {
    if (StartsWithNoCase(s, i, word)) {
      s.replace(i, word.size(), with);
      i += with.size();
    } else {
      ++i;
    }
  }
}

// A strftime picture of the C library as a picture of the format language.
std::string FromStrftime(std::string_view p, const std::string& dateSep,
                         const std::string& timeSep) {
  std::string out, literal;
  auto flush = [&] {
    if (!literal.empty()) out += '"' + literal + '"';
    literal.clear();
  };
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] != '%' || i + 1 == p.size()) {
      const std::string_view ch = p.substr(i, 1);
      if (ch == dateSep) {
        flush();
        out += '/';
      } else if (ch == timeSep) {
        flush();
        out += ':';
      } else if (ch != "\"") {
        literal += p[i];
      }
      continue;
    }
    char c = p[++i];
    if ((c == 'E' || c == 'O') && i + 1 < p.size()) c = p[++i];
    const char* pattern = nullptr;
    switch (c) {
      case 'Y':
        pattern = "yyyy";
        break;
      case 'y':
        pattern = "yy";
        break;
      case 'm':
        pattern = "MM";
        break;
      case 'd':
        pattern = "dd";
        break;
      case 'e':
        pattern = "d";
        break;
      case 'H':
        pattern = "HH";
        break;
      case 'k':
        pattern = "H";
        break;
      case 'I':
        pattern = "hh";
        break;
      case 'l':
        pattern = "h";
        break;
      case 'M':
        pattern = "nn";
        break;
      case 'S':
        pattern = "ss";
        break;
      case 'p':
        pattern = "ampm";
        break;
      case 'b':
      case 'h':
        pattern = "mmm";
        break;
      case 'B':
        pattern = "mmmm";
        break;
      case 'a':
        pattern = "ddd";
        break;
      case 'A':
        pattern = "dddd";
        break;
      case 'D':
        pattern = "MM/dd/yy";
        break;
      case 'F':
        pattern = "yyyy-MM-dd";
        break;
      case 'T':
        pattern = "HH:nn:ss";
        break;
      case 'R':
        pattern = "HH:nn";
        break;
      case '%':
        literal += '%';
        break;
      default:
        break;
    }
    if (pattern) {
      flush();
      out += pattern;
    }
  }
  flush();
  return out;
}

// The first character between the specifiers of a strftime picture.
std::string SeparatorOf(std::string_view p, const char* fallback) {
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '%') {
      ++i;
      continue;
    }
    if (p[i] != ' ') return std::string(1, p[i]);
  }
  return fallback;
}

}  // namespace

TDateTime MakeDateTime(year_month_day date, milliseconds timeOfDay) {
  return TDateTime{sys_days{date}} + timeOfDay;
}

year_month_day DateOf(TDateTime t) {
  return year_month_day{floor<days>(t)};
}

milliseconds TimeOf(TDateTime t) {
  return t - floor<days>(t);
}

TFormatSettings JapaneseFormatSettings() {
  return {};
}

TFormatSettings FormatSettingsFromLocale(const std::string& localeName) {
  std::string name = localeName;
  for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
    if (!name.empty()) break;
    if (const char* v = std::getenv(var)) name = v;
  }
  if (name.rfind("ja", 0) == 0) return JapaneseFormatSettings();
  const locale_t loc = newlocale(LC_ALL_MASK, localeName.c_str(), static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return JapaneseFormatSettings();
  TFormatSettings fs;
  const std::string dateFmt = nl_langinfo_l(D_FMT, loc);
  const std::string timeFmt = nl_langinfo_l(T_FMT, loc);
  fs.dateSeparator = SeparatorOf(dateFmt, "/");
  fs.timeSeparator = SeparatorOf(timeFmt, ":");
  fs.shortDateFormat = FromStrftime(dateFmt, fs.dateSeparator, fs.timeSeparator);
  fs.longDateFormat = "dddd, " + fs.shortDateFormat;
  fs.longTimeFormat = FromStrftime(timeFmt, fs.dateSeparator, fs.timeSeparator);
  fs.shortTimeFormat = fs.longTimeFormat;
  if (const size_t s = fs.shortTimeFormat.find(":ss"); s != std::string::npos)
    fs.shortTimeFormat.erase(s, 3);
  fs.timeAMString = nl_langinfo_l(AM_STR, loc);
  fs.timePMString = nl_langinfo_l(PM_STR, loc);
  for (int i = 0; i < 12; ++i) {
    fs.shortMonthNames[i] = nl_langinfo_l(static_cast<nl_item>(ABMON_1 + i), loc);
    fs.longMonthNames[i] = nl_langinfo_l(static_cast<nl_item>(MON_1 + i), loc);
  }
  for (int i = 0; i < 7; ++i) {
    fs.shortDayNames[i] = nl_langinfo_l(static_cast<nl_item>(ABDAY_1 + i), loc);
    fs.longDayNames[i] = nl_langinfo_l(static_cast<nl_item>(DAY_1 + i), loc);
  }
  freelocale(loc);
  return fs;
}

std::string FormatDateTime(std::string_view format, TDateTime t, const TNengoList& eras,
                           const TFormatSettings& fs) {
  return Formatter(t, eras, fs).Run(format);
}

std::string FormatDateTimeEx(std::string_view format, TDateTime t, const TNengoList& eras,
                             const TFormatSettings& fs) {
  if (t > TDateTime{kDayZero}) return FormatDateTime(format, t, eras, fs);
  const TNengoPos pos = FindNengo(eras, DateOf(t));
  const std::string name = pos.index >= 0 ? eras[pos.index].Nengo : std::string();
  std::string f(format);
  ReplaceNoCase(f, "gg", '"' + name + '"');
  ReplaceNoCase(f, "g", '"' + Utf8Prefix(name, 2) + '"');
  ReplaceNoCase(f, "ee", '"' + Number(pos.eraYear, 2) + '"');
  ReplaceNoCase(f, "e", '"' + std::to_string(pos.eraYear) + '"');
  return FormatDateTime(f, t, eras, fs);
}

std::string TimeOfDayText(std::int64_t ms, const TFormatSettings& fs) {
  const std::int64_t part = ms < 0 ? -(ms % kMsPerDay) : ms % kMsPerDay;
  return FormatDateTime(fs.longTimeFormat, TDateTime{kDayZero} + milliseconds{part}, {}, fs);
}

std::string FitFloatToWidth(long double x, const TTextFit& fit, const NumberLocale& loc) {
  for (int p = 15; p >= 0; --p) {
    std::string text = FormatGeneral(x, p < 1 ? 1 : p, loc);
    if (!fit.textWidth || fit.textWidth(text) < fit.panelWidth - 5) return text;
  }
  return "******";
}

std::optional<TDateTime> AddMonths(TDateTime t, std::int64_t months) {
  if (t < kCalendarLow || t >= kCalendarHigh) return std::nullopt;
  const sys_days day = floor<days>(t);
  const year_month_day date{day};
  std::int64_t total;
  if (__builtin_add_overflow(static_cast<std::int64_t>(static_cast<int>(date.year())) * 12 +
                                 static_cast<unsigned>(date.month()) - 1,
                             months, &total))
    return std::nullopt;
  const std::int64_t y = FloorDiv(total, 12);
  if (y < 1 || y > 9999) return std::nullopt;
  const year_month ym{year{static_cast<int>(y)}, month{static_cast<unsigned>(total - y * 12 + 1)}};
  const std::chrono::day lastDay = year_month_day_last{ym / std::chrono::last}.day();
  const year_month_day target = ym / (date.day() < lastDay ? date.day() : lastDay);
  return TDateTime{sys_days{target}} + (t - day);
}

std::optional<TDateTime> AddDuration(TDateTime t, std::int64_t ms) {
  std::int64_t r;
  if (__builtin_add_overflow(t.time_since_epoch().count(), ms, &r)) return std::nullopt;
  const TDateTime result{milliseconds{r}};
  if (result < kFirstMoment) return std::nullopt;
  return result;
}

std::optional<std::int64_t> ParseAmountText(std::string_view text) {
  std::int64_t v;
  const char* begin = text.data();
  if (!text.empty() && text.front() == '+') ++begin;
  const auto r = std::from_chars(begin, text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
    return std::nullopt;
  return v;
}

std::optional<TDateTime> CalcDTTime(const TDTInput& in) {
  const std::int64_t s = in.plus ? 1 : -1;
  const auto& a = in.amounts;
  std::int64_t years, months;
  if (__builtin_mul_overflow(a[0], 12 * s, &years) || __builtin_mul_overflow(a[1], s, &months))
    return std::nullopt;
  std::optional<TDateTime> t = AddMonths(MakeDateTime(in.date, in.time), years);
  if (t) t = AddMonths(*t, months);
  static constexpr std::int64_t kUnitMs[] = {kMsPerDay, 3'600'000, 60'000, 1000};
  for (int k = 0; k < 4 && t; ++k) {
    std::int64_t ms;
    if (__builtin_mul_overflow(a[2 + k], kUnitMs[k] * s, &ms)) return std::nullopt;
    t = AddDuration(*t, ms);
  }
  if (!t || *t >= kEndMoment) return std::nullopt;
  return t;
}

TDTResult CalcDT(const TDTInput& in, std::string_view format, const TNengoList& eras,
                 const TFormatSettings& fs, const TDateTimeTexts& texts) {
  const std::optional<TDateTime> t = CalcDTTime(in);
  if (!t) return {texts.failText, true};
  return {FormatDateTimeEx(format, *t, eras, fs), false};
}

namespace {

TPanelResult Failed(const TDateTimeTexts& texts) {
  TPanelResult r;
  r.panels[0] = texts.failText;
  r.failed = true;
  return r;
}

}  // namespace

std::string FormatYearsMonthsDays(std::string_view format, std::int64_t years, std::int64_t months,
                                  std::int64_t days) {
  const std::int64_t numbers[] = {years, months, days};
  size_t next = 0;
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      if (format[i + 1] == 'd' && next < std::size(numbers)) {
        out += std::to_string(numbers[next++]);
        ++i;
        continue;
      }
      if (format[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

TPanelResult CalcDD(TDateTime first, TDateTime second, const TFormatSettings& fs,
                    const TTextFit& fit, const NumberLocale& loc, const TDateTimeTexts& texts) {
  if (first < kFirstMoment || first >= kEndMoment || second < kFirstMoment || second >= kEndMoment)
    return Failed(texts);
  const std::int64_t diff = (first - second).count();
  const std::int64_t secs = RoundHalfEvenDiv(diff, 1000);
  TDateTime l = first, m = second;
  if (diff < 0) std::swap(l, m);
  // A step past 9999-12-31 is later than any valid l: it ends the count, it is no failure.
  auto notLater = [&](std::int64_t months) {
    const auto t = AddMonths(m, months);
    return t && *t <= l;
  };
  std::int64_t y = (l - m).count() * 4 / (1461 * kMsPerDay);
  while (y > 0 && !notLater(12 * y)) --y;
  while (notLater(12 * (y + 1))) ++y;
  m = *AddMonths(m, 12 * y);
  std::int64_t mo = 0;
  while (notLater(mo + 1)) ++mo;
  m = *AddMonths(m, mo);
  const std::int64_t d = (l - m).count() / kMsPerDay;

  TPanelResult r;
  r.panels[0] = (secs < 0 ? "-" : "") + FormatYearsMonthsDays(texts.ymdFormat, y, mo, d) +
                TimeOfDayText(secs * 1000, fs);
  r.panels[1] = FitFloatToWidth(secs / 86400.0L, fit, loc);
  r.panels[2] = FitFloatToWidth(secs / 3600.0L, fit, loc);
  r.panels[3] = FitFloatToWidth(secs / 60.0L, fit, loc);
  r.panels[4] = std::to_string(secs);
  return r;
}

TPanelResult CalcTT(const TTTRow& row1, const TTTRow& row2, bool plus, const TFormatSettings& fs,
                    const TTextFit& fit, const NumberLocale& loc, const TDateTimeTexts& texts) {
  using i128 = __int128;
  auto total = [](const TTTRow& row) {
    return i128{row.days} * 86400 + i128{row.hours} * 3600 + i128{row.minutes} * 60 + row.seconds;
  };
  const i128 sum = plus ? total(row1) + total(row2) : total(row1) - total(row2);
  // Whole seconds of the result must stay within what a time of day in milliseconds holds.
  constexpr i128 kLimit = std::numeric_limits<std::int64_t>::max() / 1000;
  if (sum > kLimit || sum < -kLimit) return Failed(texts);
  const auto secs = static_cast<std::int64_t>(sum);
  const std::int64_t size = secs < 0 ? -secs : secs;

  TPanelResult r;
  r.panels[0] = (secs < 0 ? "-" : "") + std::to_string(size / 86400) + texts.dayUnit + " " +
                TimeOfDayText(size % 86400 * 1000, fs);
  r.panels[1] = FitFloatToWidth(secs / 86400.0L, fit, loc);
  r.panels[2] = FitFloatToWidth(secs / 3600.0L, fit, loc);
  r.panels[3] = FitFloatToWidth(secs / 60.0L, fit, loc);
  r.panels[4] = FitFloatToWidth(static_cast<long double>(secs), fit, loc);
  return r;
}

}  // namespace kobarin
