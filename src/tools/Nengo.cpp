#include "Nengo.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>

namespace kobarin {

using namespace std::chrono;

std::int32_t DayNumber(year_month_day date) {
  return static_cast<std::int32_t>((sys_days{date} - kDayZero).count());
}

year_month_day DateOfDayNumber(std::int64_t day) {
  return year_month_day{kDayZero + days{day}};
}

namespace {

struct EraDate {
  const char* name;
  int y, m, d;
};

TNengoList RowsOf(std::initializer_list<EraDate> eras) {
  TNengoList rows;
  for (const EraDate& e : eras) rows.push_back({e.name, DayNumber(year{e.y} / e.m / e.d)});
  return rows;
}

bool ParseInt(std::string_view text, std::int64_t& out) {
  if (text.empty()) return false;
  if (text.front() == '+') text.remove_prefix(1);
  const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = text.find(sep);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// "yyyy/mm/dd" of the era data, Gregorian; years before 1 are written negative.
std::optional<year_month_day> ParseEraDate(std::string_view text) {
  const auto parts = Split(text, '/');
  std::int64_t y, m, d;
  if (parts.size() != 3 || !ParseInt(parts[0], y) || !ParseInt(parts[1], m) ||
      !ParseInt(parts[2], d) || y < -9999 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31)
    return std::nullopt;
  const year_month_day date{year{static_cast<int>(y)}, month{static_cast<unsigned>(m)},
                            day{static_cast<unsigned>(d)}};
  if (!date.ok()) return std::nullopt;
  return date;
}

}  // namespace

const TNengoList& OlderNengoRows() {
  static const TNengoList rows = RowsOf({
      {"明治", 1868, 10, 23}, {"慶応", 1865, 5, 1},  {"元治", 1864, 3, 27},  {"文久", 1861, 3, 29},
      {"万延", 1860, 4, 8},   {"安政", 1855, 1, 15}, {"嘉永", 1848, 4, 1},   {"弘化", 1845, 1, 9},
      {"天保", 1831, 1, 23},  {"文政", 1818, 5, 26}, {"文化", 1804, 3, 22},  {"享和", 1801, 3, 19},
      {"寛政", 1789, 2, 19},  {"天明", 1781, 4, 25}, {"安永", 1772, 12, 10}, {"明和", 1764, 6, 30},
      {"宝暦", 1751, 12, 14}, {"寛延", 1748, 8, 5},  {"延享", 1744, 4, 3},   {"寛保", 1741, 4, 12},
      {"元文", 1736, 6, 7},   {"享保", 1716, 8, 9},  {"正徳", 1711, 6, 11},  {"宝永", 1704, 4, 16},
      {"元禄", 1688, 10, 23}, {"貞享", 1684, 4, 5},  {"天和", 1681, 11, 9},  {"延宝", 1673, 10, 30},
      {"寛文", 1661, 5, 23},  {"万治", 1658, 8, 21}, {"明暦", 1655, 5, 18},  {"承応", 1652, 10, 20},
      {"慶安", 1648, 4, 7},   {"正保", 1645, 1, 13}, {"寛永", 1624, 4, 17},  {"元和", 1615, 9, 5},
      {"慶長", 1596, 12, 16}, {"文禄", 1593, 1, 10}, {"天正", 1573, 8, 25},  {"", 1, 1, 1},
  });
  return rows;
}

const TNengoList& BuiltInRecentNengo() {
  static const TNengoList rows = RowsOf({
      {"令和", 2019, 5, 1},
      {"平成", 1989, 1, 8},
      {"昭和", 1926, 12, 25},
      {"大正", 1912, 7, 30},
      {"明治", 1868, 10, 23},
  });
  return rows;
}

TNengoList BuildNengoList(TNengoList systemEras) {
  if (systemEras.empty()) systemEras = BuiltInRecentNengo();
  std::stable_sort(systemEras.begin(), systemEras.end(),
                   [](const TNengo& a, const TNengo& b) { return a.Gannen > b.Gannen; });
  systemEras.pop_back();
  const TNengoList& older = OlderNengoRows();
  systemEras.insert(systemEras.end(), older.begin(), older.end());
  return systemEras;
}

TNengoList ParseLocaleEras(std::string_view entries) {
  const char sep = entries.find('\0') != std::string_view::npos ? '\0' : ';';
  std::map<std::string, std::int32_t> firstDays;
  std::vector<std::string> order;
  for (std::string_view entry : Split(entries, sep)) {
    if (entry.empty()) continue;
    const auto fields = Split(entry, ':');
    std::int64_t offset;
    if (fields.size() < 6 || fields[0].size() != 1 || !ParseInt(fields[1], offset) ||
        fields[4].empty())
      return {};
    if (fields[0] == "-") continue;  // years counted backwards (before the common era)
    if (fields[0] != "+") return {};
    const auto start = ParseEraDate(fields[2]);
    if (!start) return {};
    // A later segment of an era, or an era before 0001-01-01.
    if (offset != 1 || static_cast<int>(start->year()) < 1) continue;
    const std::string name(fields[4]);
    const std::int32_t gannen = DayNumber(*start);
    auto [it, added] = firstDays.emplace(name, gannen);
    if (added) {
      order.push_back(name);
    } else {
      it->second = std::min(it->second, gannen);
    }
  }
  TNengoList eras;
  for (const std::string& name : order) eras.push_back({name, firstDays[name]});
  std::stable_sort(eras.begin(), eras.end(),
                   [](const TNengo& a, const TNengo& b) { return a.Gannen > b.Gannen; });
  return eras;
}

TNengoList SystemNengoList() {
  for (const char* name : {"ja_JP.UTF-8", "ja_JP.utf8", "ja_JP"}) {
    const locale_t loc = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) continue;
    std::string entries;
#ifdef __GLIBC__
    // glibc separates the entries with NUL characters; take them by count.
    // A word item: its value sits in the low 32 bits of the returned pointer.
    const auto count = static_cast<std::uint32_t>(
        reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_TIME_ERA_NUM_ENTRIES, loc)));
    const char* p = nl_langinfo_l(ERA, loc);
    for (std::uint32_t i = 0; i < count && i < 256 && p && *p; ++i) {
      const std::string_view e(p);
      entries.append(e).push_back(';');
      p += e.size() + 1;
    }
#else
    if (const char* p = nl_langinfo_l(ERA, loc)) entries = p;
#endif
    freelocale(loc);
    TNengoList eras = ParseLocaleEras(entries);
    if (!eras.empty()) return eras;
  }
  return {};
}

TNengoList LoadNengoList() {
  return BuildNengoList(SystemNengoList());
}

TNengoPos FindNengo(const TNengoList& list, year_month_day date) {
  const std::int64_t day = (sys_days{date} - kDayZero).count();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].Gannen <= day) {
      const int firstYear = static_cast<int>(DateOfDayNumber(list[i].Gannen).year());
      return {static_cast<int>(i), static_cast<int>(date.year()) - firstYear + 1};
    }
  }
  return {};
}

std::int64_t NengoToYear(const TNengoList& list, int index, std::int64_t eraYear) {
  const int firstYear = static_cast<int>(DateOfDayNumber(list.at(index).Gannen).year());
  std::int64_t y;
  // Saturated: an era year near the integer limit still names no valid year.
  if (__builtin_add_overflow(eraYear, firstYear - 1, &y))
    return eraYear > 0 ? std::numeric_limits<std::int64_t>::max()
                       : std::numeric_limits<std::int64_t>::min();
  return y;
}

std::string NengoText(const TNengoList& list, TNengoPos pos) {
  if (pos.index < 0) return {};
  return list[pos.index].Nengo + std::to_string(pos.eraYear);
}

std::vector<std::string> NengoComboItems(const TNengoList& list) {
  std::vector<std::string> items;
  for (size_t i = 0; i < list.size() && i < kNengoComboCount; ++i) items.push_back(list[i].Nengo);
  return items;
}

TWarekiFields WarekiFieldsOf(const TNengoList& list, year_month_day date) {
  const TNengoPos pos = FindNengo(list, date);
  return {pos.index < kNengoComboCount ? pos.index : -1, pos.eraYear};
}

std::string EssentiallyLabelText(const TNengoList& list, int comboIndex, year_month_day date) {
  const TNengoPos pos = FindNengo(list, date);
  if (pos.index == comboIndex) return {};
  return NengoText(list, pos);
}

TWarekiEntry WarekiEntry(const TNengoList& list, int comboIndex, std::string_view eraYearText,
                         year_month_day pickerDate) {
  if (comboIndex < 0 || comboIndex >= static_cast<int>(list.size())) return {};
  std::int64_t eraYear = 0;
  if (!ParseInt(eraYearText, eraYear)) eraYear = 0;
  const std::int64_t y = NengoToYear(list, comboIndex, eraYear);
  if (y < 1 || y > 9999) return {TWarekiEntry::Kind::Failed};
  const year_month_day date{year{static_cast<int>(y)}, pickerDate.month(), pickerDate.day()};
  if (!date.ok() || date < kPickerMinDate) return {TWarekiEntry::Kind::Failed};
  return {TWarekiEntry::Kind::Date, date};
}

}  // namespace kobarin
