#include "ToolWords.h"

#include <array>
#include <charconv>
#include <optional>
#include <ostream>

#include "ConversionCalc.h"
#include "DateTimeCalcCore.h"
#include "DecToHexCalc.h"
#include "DentakuDisplay.h"
#include "Faults.h"
#include "LoanCalc.h"
#include "Nengo.h"
#include "TrigonometricCalc.h"

namespace kobarin {
namespace {

struct UsageError {
  std::string message;
};

// "--name=value" split; false for anything else.
bool SplitOption(const std::string& arg, std::string& name, std::string& value) {
  if (arg.rfind("--", 0) != 0) return false;
  const size_t eq = arg.find('=');
  if (eq == std::string::npos) return false;
  name = arg.substr(2, eq - 2);
  value = arg.substr(eq + 1);
  return true;
}

// The main window's fault handling: the fault text goes to the display.
template <typename F>
bool Guarded(TDentakuDisplay& calc, F f) {
  try {
    return RunCalculatorAction(calc, f) == TActionEnd::Done;
  } catch (const EngineFault&) {
    // A text that is no number is an error like any other here.
    calc.ShowCaughtFault(calc.Texts().errorText);
    return false;
  }
}

int HexWord(const std::vector<std::string>& args, std::ostream& out) {
  THexMode mode = THexMode::Qword;
  int precision = 15;
  std::optional<std::string> value, input;
  for (size_t i = 1; i < args.size(); ++i) {
    std::string name, v;
    if (!SplitOption(args[i], name, v)) throw UsageError{"unknown argument: " + args[i]};
    if (name == "width") {
      if (v == "dec") {
        mode = THexMode::Decimal;
      } else if (v == "8" || v == "16" || v == "32" || v == "64") {
        mode = HexModeFromType(std::stoi(v));
      } else {
        throw UsageError{"bad value: " + args[i]};
      }
    } else if (name == "precision") {
      auto r = std::from_chars(v.data(), v.data() + v.size(), precision);
      if (r.ec != std::errc() || r.ptr != v.data() + v.size() || precision < 2 || precision > 18)
        throw UsageError{"bad value: " + args[i]};
    } else if (name == "value") {
      value = v;
    } else if (name == "input") {
      for (char c : v)
        if (HexKeyOf(c) == THexKey::None) throw UsageError{"not a hexadecimal key: " + args[i]};
      input = v;
    } else {
      throw UsageError{"unknown option: " + args[i]};
    }
  }
  Value v = 0;
  if (value && !TryStrToFloat(*value, v)) throw UsageError{"not a number: --value=" + *value};

  TDentakuDisplay calc;
  TCalcHex hex(calc);
  Guarded(calc, [&] { calc.SetPrecision(precision); });
  bool ok = true;
  if (value) ok = Guarded(calc, [&] { calc.InpValue(v); });
  hex.SetMode(mode);
  if (!ok) hex.ShowFault(calc.Caption());
  if (!input) {
    out << hex.PanelText() << "\n";
    return 0;
  }
  for (char c : *input) {
    // A key the panel refuses (after OVERFLOW) would go to the main window's key map,
    // where a hexadecimal letter means nothing.
    if (!Guarded(calc, [&] { hex.HexKeyChar(c); })) hex.ShowFault(calc.Caption());
  }
  out << calc.Caption() << "\n";
  return 0;
}

int LoanWord(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() < 4 || args.size() > 5) throw UsageError{"loan needs AMOUNT RATE YEARS [MONTHS]"};
  const TLoanInput input{args[1], args[2], args[3], args.size() > 4 ? args[4] : "0"};
  for (const std::string& field : LoanCalculate(input).fields) out << field << "\n";
  return 0;
}

int TriangleWord(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() < 2 || (args[1] != "right" && args[1] != "general"))
    throw UsageError{"triangle needs right or general"};
  const bool right = args[1] == "right";
  int unit = kDefaultAngleUnit;
  std::vector<TTriangleGiven> given;
  for (size_t i = 2; i < args.size(); ++i) {
    std::string name, v;
    if (SplitOption(args[i], name, v)) {
      if (name != "angle") throw UsageError{"unknown option: " + args[i]};
      const std::string units[] = {"cycle", "deg", "grad", "rad"};
      unit = -1;
      for (int k = 0; k < 4; ++k)
        if (v == units[k]) unit = k;
      if (unit < 0) throw UsageError{"bad value: " + args[i]};
      continue;
    }
    const size_t eq = args[i].find('=');
    const std::string q = args[i].substr(0, eq);
    int item = -1;
    const char* const* items = right ? kRightTriangleItems.data() : kGeneralTriangleItems.data();
    const int count = right ? 5 : 6;
    for (int k = 0; k < count; ++k) {
      const std::string full = items[k];
      // "∠A" may be written "A", "辺a" may be written "a".
      const std::string shortName = full.substr(full.size() - 1);
      if (q == full || q == shortName) item = k;
    }
    if (eq == std::string::npos || item < 0) throw UsageError{"unknown quantity: " + args[i]};
    if (static_cast<int>(given.size()) == (right ? 2 : 3))
      throw UsageError{"too many values: " + args[i]};
    given.push_back({item, args[i].substr(eq + 1)});
  }
  TTrianglePage page;
  if (right) {
    std::array<TTriangleGiven, 2> g = {TTriangleGiven{kDefaultRightItems[0], ""},
                                       TTriangleGiven{kDefaultRightItems[1], ""}};
    for (size_t k = 0; k < given.size(); ++k) g[k] = given[k];
    page = SolveRightTriangle(g, unit);
  } else {
    std::array<TTriangleGiven, 3> g;
    for (int k = 0; k < 3; ++k) g[k].item = kDefaultGeneralItems[k];
    for (size_t k = 0; k < given.size(); ++k) g[k] = given[k];
    SolveGeneralTriangle(page, g, unit);
  }
  for (const TTriangleRow& row : page.rows) out << row.label << " " << row.value << "\n";
  out << "面積： " << page.area << "\n";
  return 0;
}

int ConvertWord(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() == 2 && args[1] == "--list") {
    for (const std::string& name : ConvFamilyNames()) {
      out << name << ":";
      const char* sep = " ";
      for (const std::string& unit : ConvUnitNames(*FindConvFamily(name))) {
        out << sep << unit;
        sep = ", ";
      }
      out << "\n";
    }
    return 0;
  }
  if (args.size() != 5) throw UsageError{"convert needs FAMILY FROM TO VALUE, or --list"};
  const TConvFamily* family = FindConvFamily(args[1]);
  if (!family) throw UsageError{"unknown family: " + args[1]};
  for (size_t i = 2; i <= 3; ++i)
    if (!family->Find(args[i])) throw UsageError{"unknown unit: " + args[i]};
  out << ConvValueChange(args[1], args[2], args[3], args[4])->text << "\n";
  return 0;
}

// "YYYY-MM-DD" or "YYYY-MM-DD hh:mm:ss", years 1..9999.
std::optional<TDateTime> ParseDateTimeArg(const std::string& text) {
  int f[6] = {0, 0, 0, 0, 0, 0};
  const char* p = text.data();
  const char* const end = p + text.size();
  const char seps[] = {'-', '-', ' ', ':', ':'};
  int count = 0;
  for (; count < 6; ++count) {
    const auto r = std::from_chars(p, end, f[count]);
    if (r.ec != std::errc() || r.ptr == p || *p == '-') return std::nullopt;
    p = r.ptr;
    if (p == end || count == 5 || *p != seps[count]) break;
    ++p;
  }
  if (p != end || (count != 2 && count != 5)) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{f[0]},
                                         std::chrono::month(static_cast<unsigned>(f[1])),
                                         std::chrono::day(static_cast<unsigned>(f[2]))};
  if (f[0] < 1 || f[0] > 9999 || !date.ok() || f[3] > 23 || f[4] > 59 || f[5] > 59)
    return std::nullopt;
  return MakeDateTime(
      date, std::chrono::hours{f[3]} + std::chrono::minutes{f[4]} + std::chrono::seconds{f[5]});
}

// The date and time of args[i], taking a separate "hh:mm:ss" argument after the date too.
TDateTime TakeDateTime(const std::vector<std::string>& args, size_t& i) {
  if (i >= args.size()) throw UsageError{"missing DATETIME"};
  std::string text = args[i++];
  if (text.find(' ') == std::string::npos && i < args.size() &&
      args[i].find(':') != std::string::npos && args[i].find('-') == std::string::npos)
    text += " " + args[i++];
  const auto t = ParseDateTimeArg(text);
  if (!t) throw UsageError{"not a date: " + text};
  return *t;
}

bool TakeSign(const std::vector<std::string>& args, size_t& i) {
  if (i >= args.size() || (args[i] != "+" && args[i] != "-")) throw UsageError{"missing + or -"};
  return args[i++] == "+";
}

std::int64_t TakeInteger(const std::vector<std::string>& args, size_t& i) {
  if (i >= args.size()) throw UsageError{"missing number"};
  const auto v = ParseAmountText(args[i]);
  if (!v) throw UsageError{"not a whole number: " + args[i]};
  ++i;
  return *v;
}

void PrintPanels(const TPanelResult& r, std::ostream& out) {
  for (const std::string& panel : r.panels) out << panel << "\n";
}

int DateAddWord(const std::vector<std::string>& args, std::ostream& out) {
  std::string format = kDefaultDateTimeFormat;
  std::vector<std::string> rest;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i].rfind("--format=", 0) == 0) {
      format = args[i].substr(9);
    } else {
      rest.push_back(args[i]);
    }
  }
  rest.insert(rest.begin(), args[0]);
  size_t i = 1;
  const TDateTime base = TakeDateTime(rest, i);
  TDTInput in{DateOf(base), TimeOf(base), TakeSign(rest, i), {}};
  for (std::int64_t& amount : in.amounts) amount = TakeInteger(rest, i);
  if (i != rest.size()) throw UsageError{"date-add needs DATETIME +|- Y M D H N S"};
  out << CalcDT(in, format, LoadNengoList(), JapaneseFormatSettings()).text << "\n";
  return 0;
}

int DateDiffWord(const std::vector<std::string>& args, std::ostream& out) {
  size_t i = 1;
  const TDateTime first = TakeDateTime(args, i);
  const TDateTime second = TakeDateTime(args, i);
  if (i != args.size()) throw UsageError{"date-diff needs DATETIME1 DATETIME2"};
  PrintPanels(CalcDD(first, second, JapaneseFormatSettings()), out);
  return 0;
}

int TimeCalcWord(const std::vector<std::string>& args, std::ostream& out) {
  size_t i = 1;
  const bool plus = TakeSign(args, i);
  TTTRow rows[2];
  for (TTTRow& row : rows)
    for (std::int64_t* field : {&row.days, &row.hours, &row.minutes, &row.seconds})
      *field = TakeInteger(args, i);
  if (i != args.size()) throw UsageError{"time-calc needs +|- D1 H1 M1 S1 D2 H2 M2 S2"};
  PrintPanels(CalcTT(rows[0], rows[1], plus, JapaneseFormatSettings()), out);
  return 0;
}

int EraWord(const std::vector<std::string>& args, std::ostream& out) {
  size_t i = 1;
  const TDateTime t = TakeDateTime(args, i);
  if (i != args.size()) throw UsageError{"era needs DATE"};
  const TNengoList eras = LoadNengoList();
  out << NengoText(eras, FindNengo(eras, DateOf(t))) << "\n";
  return 0;
}

int EraYearWord(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() != 3) throw UsageError{"era-year needs NAME YEAR"};
  const TNengoList eras = LoadNengoList();
  int index = -1;
  for (size_t k = 0; k < eras.size() && index < 0; ++k)
    if (eras[k].Nengo == args[1]) index = static_cast<int>(k);
  if (index < 0) throw UsageError{"unknown era: " + args[1]};
  size_t i = 2;
  const std::int64_t year = NengoToYear(eras, index, TakeInteger(args, i));
  // The date window takes the years 1 to 9999; beyond them there is no year to name.
  if (year < 1 || year > 9999)
    throw UsageError{"year out of range: " + args[1] + args[2] + " is not in the years 1 to 9999"};
  out << year << "\n";
  return 0;
}

int FormatDateWord(const std::vector<std::string>& args, std::ostream& out) {
  if (args.size() < 3) throw UsageError{"format-date needs FORMAT DATETIME"};
  size_t i = 2;
  const TDateTime t = TakeDateTime(args, i);
  if (i != args.size()) throw UsageError{"format-date needs FORMAT DATETIME"};
  out << FormatDateTimeEx(args[1], t, LoadNengoList(), JapaneseFormatSettings()) << "\n";
  return 0;
}

}  // namespace

bool IsToolWord(const std::string& word) {
  return word == "hex" || word == "loan" || word == "triangle" || word == "convert" ||
         word == "date-add" || word == "date-diff" || word == "time-calc" || word == "era" ||
         word == "era-year" || word == "format-date";
}

int RunToolWord(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const std::string& word = args.empty() ? std::string() : args[0];
    if (word == "hex") return HexWord(args, out);
    if (word == "loan") return LoanWord(args, out);
    if (word == "triangle") return TriangleWord(args, out);
    if (word == "convert") return ConvertWord(args, out);
    if (word == "date-add") return DateAddWord(args, out);
    if (word == "date-diff") return DateDiffWord(args, out);
    if (word == "time-calc") return TimeCalcWord(args, out);
    if (word == "era") return EraWord(args, out);
    if (word == "era-year") return EraYearWord(args, out);
    if (word == "format-date") return FormatDateWord(args, out);
    throw UsageError{"unknown word: " + word};
  } catch (const UsageError& e) {
    err << "kobarin-calc: " << e.message << "\n";
  }
  return 2;
}

}  // namespace kobarin
