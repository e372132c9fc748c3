#include "CalcCli.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

#include "DentakuDisplay.h"
#include "Faults.h"
#include "ToolWords.h"

namespace kobarin {
namespace {

const char* OutSignName(TOutSign s) {
  switch (s) {
    case TOutSign::Equal:
      return "Equal";
    case TOutSign::Percent:
      return "Percent";
    case TOutSign::Other:
      break;
  }
  return "Other";
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Values in JSON are texts of 18 significant digits ("NAN" for a missing value).
std::string JsonValue(Value v) {
  return JsonString(FormatGeneral(v, 18));
}

class CliHost : public DentakuHost {
 public:
  bool HasClipboardText() override { return clipboard.has_value(); }
  std::string ClipboardText() override { return clipboard.value_or(""); }
  void SetClipboardText(const std::string& text) override { clipboard = text; }
  void Beep() override { ++beeps; }
  void ErrorBeep() override { ++errorBeeps; }
  void OnCommonCalculate(Value tisu, Value enza, Value hienza, std::uint16_t code,
                         TOutSign outSign) override {
    if (!recordEvents) return;
    events.push_back("{\"event\":\"OnCommonCalculate\",\"tisu\":" + JsonValue(tisu) +
                     ",\"enza\":" + JsonValue(enza) + ",\"hienza\":" + JsonValue(hienza) +
                     ",\"code\":" + std::to_string(code) + ",\"out_sign\":\"" +
                     OutSignName(outSign) + "\"}");
  }
  void OnInfixCalculate(Value tisu, const TokenList& expression) override {
    if (!recordEvents) return;
    std::string list;
    for (const Token& t : expression) {
      if (!list.empty()) list += ",";
      list += JsonString(t.text);
    }
    events.push_back("{\"event\":\"OnInfixCalculate\",\"tisu\":" + JsonValue(tisu) +
                     ",\"expression\":[" + list + "]}");
  }

  bool recordEvents = true;
  std::optional<std::string> clipboard;
  int beeps = 0;
  int errorBeeps = 0;
  std::vector<std::string> events;
};

struct UsageError {
  std::string message;
};

bool ParseInt(const std::string& s, int lo, int hi, int& out) {
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParseOnOff(const std::string& s, bool& out) {
  if (s == "on") return out = true, true;
  if (s == "off") return out = false, true;
  return false;
}

// A number given on the command line: "." always works, the chosen separator too.
bool ParseNumber(const std::string& s, const NumberLocale& loc, Value& out) {
  if (TryStrToFloat(s, out)) return true;
  return TryStrToFloat(s, out, loc);
}

template <typename E>
bool ParseChoice(const std::string& s, std::initializer_list<std::pair<const char*, E>> choices,
                 E& out) {
  for (const auto& [name, value] : choices) {
    if (s == name) {
      out = value;
      return true;
    }
  }
  return false;
}

bool IsNumberRun(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789.") == std::string::npos &&
         s.find_first_of("0123456789") != std::string::npos;
}

class Cli {
 public:
  Cli(std::istream& in, std::ostream& out, std::ostream& err)
      : in_(in), out_(out), err_(err), calc_(&host_) {}

  int Run(const std::vector<std::string>& args) {
    try {
      for (const std::string& a : args) Handle(a);
    } catch (const UsageError& e) {
      err_ << "kobarin-calc: " << e.message << "\n";
      return 2;
    }
    if (batch_) return Batch();
    if (json_) {
      PrintJson();
    } else {
      for (const std::string& line : trace_) out_ << line << "\n";
      out_ << (lastOutput_ ? *lastOutput_ : calc_.Caption()) << "\n";
    }
    return 0;
  }

 private:
  void Handle(const std::string& a) {
    if (a.rfind("--", 0) == 0 && a.size() > 2) {
      const size_t eq = a.find('=');
      const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      const std::string value = eq == std::string::npos ? "" : a.substr(eq + 1);
      const bool hasValue = eq != std::string::npos;
      if (!hasValue) {
        if (name == "trace") return void(traceOn_ = true);
        if (name == "json") return void(json_ = true);
        if (name == "batch") return void(batch_ = true);
        throw UsageError{"unknown option: " + a};
      }
      if (name == "paste") {
        Act(a, [&] {
          host_.clipboard = value;
          calc_.PasteFromClipboard();
        });
        return;
      }
      if (name == "copy") {
        Act(a, [&] {
          host_.clipboard.reset();
          calc_.CopyToClipboard(value);
        });
        lastOutput_ = host_.clipboard.value_or("");
        return;
      }
      if (name == "value") {
        Value v;
        if (!ParseNumber(value, calc_.Locale(), v)) throw UsageError{"not a number: " + a};
        Act(a, [&] { calc_.InpValue(v); });
        return;
      }
      Setting(name, value, a);
      return;
    }
    const DKCode code = calc_.StrToDKCode(a);
    if (code == 0 && IsNumberRun(a)) {
      // A run of digits is typed key by key.
      Act(a, [&] {
        for (char c : a) calc_.InpDentakuKey(c == '.' ? dk::Decimal : dk::Digit0 + (c - '0'));
      });
      return;
    }
    if (code == 0) throw UsageError{"unknown key: " + a};
    Act(a, [&] { calc_.InpDentakuKey(code); });
  }

  void Setting(const std::string& name, const std::string& value, const std::string& arg) {
    bool ok = true;
    int n = 0;
    Value v = 0;
    if (name == "mode") {
      ok = ParseChoice<TCalcOrder>(value,
                                   {{"common", TCalcOrder::Common},
                                    {"infix", TCalcOrder::InfixNotation},
                                    {"formula", TCalcOrder::clFormula}},
                                   calc_.CalcOrder);
      if (ok) Guard([&] { calc_.VariableClear(); });
    } else if (name == "precision") {
      ok = ParseInt(value, 2, 18, n);
      if (ok)
        Guard([&] {
          calc_.SetPrecision(n);
          calc_.SetValueExt(calc_.ValueExt());
        });
    } else if (name == "separator") {
      TSeparator s;
      ok = ParseChoice<TSeparator>(value,
                                   {{"none", TSeparator::spNone},
                                    {"thousand", TSeparator::spThousand},
                                    {"jp", TSeparator::spJp}},
                                   s);
      if (ok) Guard([&] { calc_.SetSeparator(s); });
    } else if (name == "round") {
      ok = ParseChoice<TRoundMode>(value,
                                   {{"cut", TRoundMode::Cut},
                                    {"up", TRoundMode::Up},
                                    {"simple", TRoundMode::Simple},
                                    {"jis", TRoundMode::JIS}},
                                   calc_.RoundMode);
    } else if (name == "round-to") {
      ok = ParseInt(value, -14, 14, calc_.RoundToRange);
    } else if (name == "round-f") {
      ok = ParseOnOff(value, calc_.RoundF);
    } else if (name == "small-value") {
      ok = ParseOnOff(value, calc_.SmallValue);
      if (ok) Guard([&] { calc_.SetValueExt(calc_.ValueExt()); });
    } else if (name == "angle") {
      ok = ParseChoice<TAngleUnit>(value,
                                   {{"cycle", TAngleUnit::Cycle},
                                    {"deg", TAngleUnit::Deg},
                                    {"grad", TAngleUnit::Grad},
                                    {"rad", TAngleUnit::Rad}},
                                   calc_.AngleUnit);
    } else if (name == "tax1" || name == "tax2") {
      ok = ParseNumber(value, calc_.Locale(), v);
      if (ok) (name == "tax1" ? calc_.TaxRates : calc_.TaxRates2) = v;
    } else if (name == "memory") {
      ok = ParseNumber(value, calc_.Locale(), v);
      if (ok) calc_.SetMemory(v);
    } else if (name == "decimal-sep" || name == "thousand-sep") {
      NumberLocale loc = calc_.Locale();
      ok = !value.empty() && value.find_first_of("0123456789") == std::string::npos;
      if (ok) {
        // Taking the other separator's character swaps the two.
        std::string& mine = name == "decimal-sep" ? loc.decimalSep : loc.thousandSep;
        std::string& other = name == "decimal-sep" ? loc.thousandSep : loc.decimalSep;
        if (other == value) other = mine;
        mine = value;
      }
      if (ok) {
        calc_.SetLocale(loc);
        Guard([&] { calc_.SetValueExt(calc_.ValueExt()); });
      }
    } else if (name == "seed") {
      unsigned long long seed = 0;
      auto r = std::from_chars(value.data(), value.data() + value.size(), seed);
      ok = r.ec == std::errc() && r.ptr == value.data() + value.size();
      if (ok) calc_.SeedRandom(static_cast<std::uint32_t>(seed));
    } else {
      throw UsageError{"unknown option: " + arg};
    }
    if (!ok) throw UsageError{"bad value: " + arg};
  }

  // Runs an engine call and shows its fault the way the main window does.
  void Guard(const std::function<void()>& f) {
    try {
      f();
    } catch (const SilentAbort&) {
    } catch (const SyntaxFault&) {
      calc_.ShowFault(calc_.Texts().syntaxErrorText);
    } catch (const EngineFault&) {
      calc_.ShowFault(calc_.Texts().errorText);
    }
  }

  void Act(const std::string& label, const std::function<void()>& f) {
    lastOutput_.reset();
    Guard(f);
    if (traceOn_) trace_.push_back(label + "\t" + calc_.Caption());
  }

  // Each line is pasted into a new formula and evaluated; memory, Ans and the
  // grand total carry over from line to line.
  int Batch() {
    calc_.CalcOrder = TCalcOrder::clFormula;
    host_.recordEvents = false;
    Guard([&] { calc_.VariableClear(); });
    std::string line, out;
    while (std::getline(in_, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Guard([&] {
        calc_.NewFormula();
        host_.clipboard = line;
        calc_.PasteFromClipboard();
        calc_.InpDentakuKey(dk::Equal);
      });
      out += calc_.Caption();
      out += '\n';
      if (out.size() > 1 << 16) {
        out_ << out;
        out.clear();
      }
    }
    out_ << out;
    return 0;
  }

  void PrintJson() {
    std::string events;
    for (const std::string& e : host_.events) {
      if (!events.empty()) events += ",";
      events += e;
    }
    out_ << "{\"display\":" << JsonString(calc_.Caption())
         << ",\"value\":" << JsonValue(calc_.ValueExt())
         << ",\"memory\":" << JsonValue(calc_.Memory()) << ",\"gt\":" << JsonValue(calc_.valGT())
         << ",\"ans\":" << JsonValue(calc_.Ans)
         << ",\"formula\":" << JsonString(calc_.Formula().text)
         << ",\"paren_count\":" << calc_.ParenCount() << ",\"events\":[" << events
         << "],\"beeps\":{\"plain\":" << host_.beeps << ",\"error\":" << host_.errorBeeps << "}}\n";
  }

  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  CliHost host_;
  TDentakuDisplay calc_;
  bool traceOn_ = false;
  bool json_ = false;
  bool batch_ = false;
  std::vector<std::string> trace_;
  std::optional<std::string> lastOutput_;
};

}  // namespace

int RunCalcCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
  if (!args.empty() && IsToolWord(args[0])) return RunToolWord(args, out, err);
  Cli cli(in, out, err);
  return cli.Run(args);
}

}  // namespace kobarin
