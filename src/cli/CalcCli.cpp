#include "CalcCli.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <unordered_map>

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

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool ParseInt(const std::string& s, int lo, int hi, int& out) {
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// A number given on the command line: "." always works, the chosen separator too.
bool ParseNumber(const std::string& s, const NumberLocale& loc, Value& out) {
  if (TryStrToFloat(s, out)) return true;
  return TryStrToFloat(s, out, loc);
}

// Sign, digits with at most one decimal point, exponent: a word that is a value.
bool LooksLikeNumber(const std::string& s, const NumberLocale& loc) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  int digits = 0;
  bool point = false;
  while (i < s.size()) {
    if (s[i] >= '0' && s[i] <= '9') {
      ++digits;
      ++i;
    } else if (!point && s[i] == '.') {
      point = true;
      ++i;
    } else if (!point && s.compare(i, loc.decimalSep.size(), loc.decimalSep) == 0) {
      point = true;
      i += loc.decimalSep.size();
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t first = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == first) return false;
  }
  return i == s.size();
}

// Digits and at most one point: typed key by key, as on the keypad.
bool IsNumberRun(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789.") == std::string::npos &&
         s.find_first_of("0123456789") != std::string::npos && s.find('.') == s.rfind('.');
}

// Digits that entry would count: leading zeros of the whole part are not typed.
int EntryDigits(const std::string& s) {
  int n = 0;
  bool leading = true;
  for (char c : s) {
    if (c == '.') {
      if (leading) ++n;  // the 0 of "0."
      leading = false;
    } else if (c != '0' || !leading) {
      ++n;
      leading = false;
    }
  }
  return n;
}

// Spellings of keys for a shell: "x" and "×" multiply, "÷" divides.
DKCode KeyAlias(std::string_view s) {
  if (s == "x" || s == "X" || s == "×") return dk::Multiply;
  if (s == "÷") return dk::Divide;
  return 0;
}

const char* const kUsage = R"(usage: kobarin-calc [SETTING...] [ACTION...]
       kobarin-calc TOOL ...          (the tool words below)
       kobarin-calc --help | -h

Runs the calculator without a window: the settings, then the actions from left to
right, then prints the display exactly as the calculator shows it.

settings (anywhere on the line; they take effect before the first key):
  --mode=common|infix|formula    input method (default common)
  --precision=N                  digits shown, 2 to 18 (default 15)
  --separator=none|thousand|jp   grouping: 1234567.  1,234,567.  123万4567. (thousand)
  --round=cut|up|simple|jis      rounding of results (default jis)
  --round-to=N                   decimal place rounded to, -14 to 14 (default 2)
  --round-f=on|off               on: results are not rounded (default on)
  --small-value=on|off           keep values too small to show (default off)
  --add-mode                     add mode (common mode): amounts keyed without a point
                                 before + or - (and "=" or M+/M- after them) are taken as
                                 hundredths; results are rounded to and show two decimals
                                 (also --add-mode=on|off; default off)
  --angle=cycle|deg|grad|rad     angle unit (default deg)
  --tax1=R --tax2=R              tax rates: a fraction (0.08) or a percent (8%);
                                 defaults 0.08 and 0.10
  --memory=V                     the memory's starting value (default 0)
  --decimal-sep=C --thousand-sep=C
                                 separators (default "." and ","): one character,
                                 not a digit, a sign, E or the other separator
  --seed=N                       seed of the random numbers
  option values are case-insensitive

actions:
  KEY            a key by any of its names (below); shell-safe names come first
  NUMBER         a word that reads as a number enters that value: -5  1e5  1.5E-3
                 (digits and points alone, 1234.5, are typed key by key)
  --paste=TEXT   pastes TEXT: in the formula mode an expression (control keys
                 in it never act), in the others the number it holds
  --value=V      enters the value V, as another window sends it
  --copy=FMT     copies the value with the number picture FMT, for example
                 #,##0.00; NoFormat copies the display as shown
  --correct=STEP:VALUE
                 corrects the number of tape step STEP (as --tape numbers it) to
                 VALUE, typed key by key, and keys the calculation again from there
  TapeBack TapeForward TapeCorrect TapeCheck
                 review the tape on the display, correct the reviewed number (type
                 it, then = or TapeCorrect), re-check a second keying against the first

output:
  the display after the last action; after --copy, the copied text
  --trace        before that, one line per action: the action, a tab, the display
  --tape         before that, the calculation tape: one line a step, its number,
                 the value as the display showed it, the key (* a result, ! a fault;
                 a re-check's mismatch adds what the first keying had after "≠")
  --json         instead, one JSON object: display, value, memory, gt, ans,
                 formula, paren_count, events, beeps, tape, tape_status
  --batch        reads expressions from standard input, one a line; each is pasted
                 into a new formula and evaluated ("=" is implied); one output line
                 per non-blank line; a bad line (or one over 10,000 characters)
                 prints its error and the rest goes on

exit status: 0 a result; 1 the display ends in "Error." or "Syntax Error.", or a
--batch line failed; 2 a usage error (the message names the word)
)";

const char* const kTools = R"(
tools:
  hex --width=8|16|32|64|dec (--value=V | --input=HEX)
  loan AMOUNT RATE YEARS [MONTHS]
  triangle right Q=V Q=V              (Q: A B C a b c, or ∠A ∠B ∠C 辺a 辺b 辺c)
  triangle general Q=V Q=V Q=V [--angle=cycle|deg|grad|rad]
  convert FAMILY FROM TO VALUE        convert --list
  date-add DATETIME +|- Y M D H N S [--format=F]
  date-diff DATETIME1 DATETIME2       (DATETIME: YYYY-MM-DD [hh:mm:ss])
  time-calc +|- D1 H1 M1 S1 D2 H2 M2 S2
  era DATE                            era-year NAME YEAR
  format-date FORMAT DATETIME

examples:
  kobarin-calc 2 + 3 x 4 =                 20.
  kobarin-calc --mode=infix 2 + 3 x 4 =    14.
  kobarin-calc --tax1=10% 1000 TaxInc      1,100.
  echo '(1+2)*3' | kobarin-calc --batch    9.
)";

// A name a POSIX shell takes as it stands, unquoted and unexpanded.
bool ShellSafe(const std::string& s) {
  for (unsigned char c : s)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == '+' || c == '.' || c == '/' || c == '=' ||
          c == '%' || c == ',' || c == ':' || c == '@' || c >= 0x80))
      return false;
  return !s.empty();
}

// Columns a text takes in a terminal: East Asian wide characters take two.
int Columns(const std::string& s) {
  int n = 0;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0xFFE0 && cp <= 0xFFE6);
    n += wide ? 2 : 1;
    i += static_cast<size_t>(len);
  }
  return n;
}

void PrintHelp(std::ostream& out, const KeyTexts& texts) {
  out << kUsage << "\nkeys, grouped as in the key list (names are case-insensitive):\n";
  static const char* const kCategories[kKeyCategoryCount] = {
      "calculator",
      "operators",
      "digits",
      "memory and grand total",
      "tax (TaxInc: with tax, TaxDed: without, TaxIncTax: the tax)",
      "trigonometry",
      "other functions"};
  std::vector<std::vector<DKCode>> groups(kKeyCategoryCount);
  for (int i = 1; i <= 0xFF; ++i) {
    const auto code = static_cast<DKCode>(i);
    // Window commands (the tape window's among them) and the value before the tax keys are
    // not keys of the calculator.
    if ((code >= 0xC0 && code <= 0xC2) || code == dk::TapeWindow) continue;
    if (code == dk::Original || DKCodeToStr(code, 0, texts).empty()) continue;
    groups[static_cast<size_t>(KeyCategory(code))].push_back(code);
  }
  std::stable_partition(groups[5].begin(), groups[5].end(),
                        [](DKCode c) { return c >= 0x41 && c <= 0x46; });
  for (int c = 0; c < kKeyCategoryCount; ++c) {
    out << "  " << kCategories[c] << ":\n";
    std::string line = "   ";
    for (DKCode code : groups[static_cast<size_t>(c)]) {
      // The shell-safe spellings first, then the others as a shell needs them quoted.
      std::vector<std::string> safe, other;
      const auto add = [&](const std::string& n) {
        if (n.empty()) return;
        for (const auto* l : {&safe, &other})
          for (const std::string& have : *l)
            if (have == n) return;
        (ShellSafe(n) ? safe : other).push_back(n);
      };
      add(DKCodeToStr(code, 0, texts));
      if (code == dk::Multiply) add("x");
      for (int f = 1; f <= 2; ++f) add(DKCodeToStr(code, f, texts));
      if (code == dk::Multiply) add("×");
      if (code == dk::Divide) add("÷");
      std::string entry = safe.empty() ? std::string() : safe[0];
      std::string rest;
      for (size_t k = 1; k < safe.size(); ++k) rest += (rest.empty() ? "" : " ") + safe[k];
      for (const std::string& o : other) rest += (rest.empty() ? "'" : " '") + o + "'";
      if (!rest.empty()) entry += " (" + rest + ")";
      if (Columns(line) + 1 + Columns(entry) > 80 && line.size() > 3) {
        out << line << "\n";
        line = "   ";
      }
      line += " " + entry;
    }
    out << line << "\n";
  }
  out << kTools;
}

class Cli {
 public:
  Cli(std::istream& in, std::ostream& out, std::ostream& err)
      : in_(in), out_(out), err_(err), calc_(&host_) {}

  int Run(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
      if (a == "--help" || a == "-h") {
        PrintHelp(out_, calc_.Texts());
        return 0;
      }
    }
    // Every word is checked before the first key: a wrong line does nothing at all.
    std::vector<Step> plan;
    try {
      std::vector<const std::string*> actions;
      // The separators first: the numbers of the other settings are written with them.
      for (const std::string& a : args) {
        const size_t eq = a.find('=');
        if (IsOption(a) && eq != std::string::npos &&
            (a.compare(0, eq, "--decimal-sep") == 0 || a.compare(0, eq, "--thousand-sep") == 0))
          Setting(a.substr(2, eq - 2), a.substr(eq + 1), a);
      }
      ApplySeparators();
      for (const std::string& a : args) {
        if (!IsOption(a)) {
          actions.push_back(&a);
          continue;
        }
        const size_t eq = a.find('=');
        const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        if (name == "decimal-sep" || name == "thousand-sep") continue;
        if (eq == std::string::npos) {
          if (name == "trace")
            traceOn_ = true;
          else if (name == "json")
            json_ = true;
          else if (name == "tape")
            tape_ = true;
          else if (name == "batch")
            batch_ = true;
          else if (name == "add-mode")
            calc_.AddMode = true;
          else if (IsSetting(name) || name == "paste" || name == "copy" || name == "value" ||
                   name == "correct")
            throw UsageError{a + " needs a value: --" + name + "=..."};
          else
            throw UsageError{"unknown option: " + a};
        } else if (name == "paste" || name == "copy" || name == "value" || name == "correct") {
          actions.push_back(&a);
        } else {
          Setting(name, a.substr(eq + 1), a);
        }
      }
      if (batch_ && (!actions.empty() || json_ || traceOn_ || tape_))
        throw UsageError{
            "--batch reads its expressions from standard input: it takes settings, "
            "but no keys, --paste, --value, --copy, --correct, --json, --tape or --trace"};
      plan.reserve(actions.size());
      for (const std::string* a : actions) plan.push_back(Resolve(*a));
    } catch (const UsageError& e) {
      err_ << "kobarin-calc: " << Printable(e.message)
           << "\n(kobarin-calc --help lists what it takes)\n";
      return 2;
    }
    ApplyMode();
    // The events are told only in the JSON.
    host_.recordEvents = json_;
    for (const Step& step : plan) {
      // Which steps can be corrected is known only once the keys before are keyed.
      if (step.kind == Step::Kind::Correct) {
        const TapeStep* corrected = calc_.Tape().Step(step.number);
        if (!corrected || !corrected->correctable) {
          err_ << "kobarin-calc: " << Printable(*step.word) << ": "
               << (corrected
                       ? "step " + std::to_string(step.number) + " holds no number that was put in"
                       : "the tape has no step " + std::to_string(step.number))
               << "\n";
          return 2;
        }
      }
      Perform(step);
    }
    if (batch_) return Batch();
    if (json_) {
      PrintJson();
    } else {
      for (const std::string& line : trace_) out_ << line << "\n";
      if (tape_)
        for (const std::string& line : calc_.TapeText()) out_ << line << "\n";
      out_ << (lastOutput_ ? *lastOutput_ : calc_.Caption()) << "\n";
    }
    if (ShowsFault()) {
      err_ << "kobarin-calc: the display shows " << calc_.Caption();
      if (!faultWord_.empty()) err_ << " (from " << Printable(faultWord_) << ")";
      err_ << "\n";
      return 1;
    }
    return 0;
  }

 private:
  static bool IsOption(const std::string& a) { return a.rfind("--", 0) == 0 && a.size() > 2; }

  static bool IsSetting(const std::string& name) {
    for (const char* n :
         {"mode", "precision", "separator", "round", "round-to", "round-f", "small-value", "angle",
          "add-mode", "tax1", "tax2", "memory", "decimal-sep", "thousand-sep", "seed"})
      if (name == n) return true;
    return false;
  }

  bool ShowsFault() const {
    const std::string& c = calc_.Caption();
    return c == calc_.Texts().errorText || c == calc_.Texts().syntaxErrorText;
  }

  // One action, checked now and carried out later.
  struct Step {
    enum class Kind { Key, Digits, Value, Paste, Copy, Correct } kind;
    const std::string* word;  // as given, for the trace and the messages
    DKCode code = 0;
    Value value = 0;
    std::string text;  // what is pasted, the picture copied with
    int number = 0;    // the step corrected, with the keys of its new number
    std::vector<DKCode> keys = {};
  };

  Step Resolve(const std::string& a) {
    if (IsOption(a)) {
      const size_t eq = a.find('=');
      const std::string name = a.substr(2, eq - 2);
      std::string value = a.substr(eq + 1);
      if (name == "paste") return {Step::Kind::Paste, &a, 0, 0, std::move(value)};
      if (name == "copy") return {Step::Kind::Copy, &a, 0, 0, std::move(value)};
      if (name == "correct") {
        Step step{Step::Kind::Correct, &a, 0, 0, {}};
        const size_t colon = value.find(':');
        if (colon == std::string::npos ||
            !ParseInt(value.substr(0, colon), 1, 1 << 30, step.number) ||
            !SpellNumberKeys(value.substr(colon + 1), calc_.Locale().decimalSep, step.keys))
          throw UsageError{
              "bad value: " + a +
              " (STEP:VALUE, a step number of the tape and a number: --correct=3:1250)"};
        return step;
      }
      Value v;
      if (!ParseNumber(value, calc_.Locale(), v))
        throw UsageError{
            (LooksLikeNumber(value, calc_.Locale()) ? "number out of range: " : "not a number: ") +
            a};
      return {Step::Kind::Value, &a, 0, v, {}};
    }
    // A long calculation repeats a few key words thousands of times.
    const auto known = keyWords_.find(a);
    if (known != keyWords_.end()) return {Step::Kind::Key, &a, known->second, 0, {}};
    DKCode code = KeyAlias(a);
    if (code == 0) code = calc_.StrToDKCode(a);
    if (code != 0) {
      keyWords_.emplace(a, code);
      return {Step::Kind::Key, &a, code, 0, {}};
    }
    // Typed key by key a run longer than the display takes would lose its last digits.
    if (IsNumberRun(a) && EntryDigits(a) <= calc_.Precision())
      return {Step::Kind::Digits, &a, 0, 0, {}};
    if (LooksLikeNumber(a, calc_.Locale())) {
      Value v;
      if (!ParseNumber(a, calc_.Locale(), v)) throw UsageError{"number out of range: " + a};
      return {Step::Kind::Value, &a, 0, v, {}};
    }
    throw UsageError{"unknown key: " + a};
  }

  void Perform(const Step& step) {
    const std::string& a = *step.word;
    switch (step.kind) {
      case Step::Kind::Key:
        Act(a, [&] { calc_.InpDentakuKey(step.code); });
        break;
      case Step::Kind::Digits:
        Act(a, [&] {
          for (char c : a)
            calc_.InpDentakuKey(c == '.' ? dk::Decimal
                                         : static_cast<DKCode>(dk::Digit0 + (c - '0')));
        });
        break;
      case Step::Kind::Value:
        Act(a, [&] { calc_.InpValue(step.value); });
        break;
      case Step::Kind::Paste:
        Act(a, [&] {
          host_.clipboard = step.text;
          calc_.PasteFromClipboard();
        });
        break;
      case Step::Kind::Copy:
        Act(a, [&] {
          host_.clipboard.reset();
          calc_.CopyToClipboard(step.text);
        });
        lastOutput_ = host_.clipboard.value_or("");
        break;
      case Step::Kind::Correct:
        Act(a, [&] { calc_.CorrectTapeStep(step.number, step.keys); });
        break;
    }
  }

  template <typename E>
  void Choice(const std::string& value, const std::string& arg,
              std::initializer_list<std::pair<const char*, E>> choices, E& out) {
    const std::string v = Lower(value);
    std::string names;
    size_t i = 0;
    for (const auto& [name, e] : choices) {
      if (v == name) {
        out = e;
        return;
      }
      names += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + std::string(name);
      ++i;
    }
    throw UsageError{"bad value: " + arg + " (choose " + names + ")"};
  }

  void OnOff(const std::string& value, const std::string& arg, bool& out) {
    Choice<bool>(value, arg, {{"on", true}, {"off", false}}, out);
  }

  void Setting(const std::string& name, const std::string& value, const std::string& arg) {
    int n = 0;
    Value v = 0;
    if (name == "mode") {
      Choice<TCalcOrder>(value, arg,
                         {{"common", TCalcOrder::Common},
                          {"infix", TCalcOrder::InfixNotation},
                          {"formula", TCalcOrder::clFormula}},
                         calc_.CalcOrder);
    } else if (name == "precision") {
      if (!ParseInt(value, 2, 18, n))
        throw UsageError{"bad value: " + arg + " (a whole number from 2 to 18)"};
      Guard([&] {
        calc_.SetPrecision(n);
        calc_.SetValueExt(calc_.ValueExt());
      });
    } else if (name == "separator") {
      TSeparator s = calc_.Separator();
      Choice<TSeparator>(value, arg,
                         {{"none", TSeparator::spNone},
                          {"thousand", TSeparator::spThousand},
                          {"jp", TSeparator::spJp}},
                         s);
      Guard([&] { calc_.SetSeparator(s); });
    } else if (name == "round") {
      Choice<TRoundMode>(value, arg,
                         {{"cut", TRoundMode::Cut},
                          {"up", TRoundMode::Up},
                          {"simple", TRoundMode::Simple},
                          {"jis", TRoundMode::JIS}},
                         calc_.RoundMode);
    } else if (name == "round-to") {
      if (!ParseInt(value, -14, 14, calc_.RoundToRange))
        throw UsageError{"bad value: " + arg + " (a whole number from -14 to 14)"};
    } else if (name == "round-f") {
      OnOff(value, arg, calc_.RoundF);
    } else if (name == "add-mode") {
      OnOff(value, arg, calc_.AddMode);
    } else if (name == "small-value") {
      OnOff(value, arg, calc_.SmallValue);
      Guard([&] { calc_.SetValueExt(calc_.ValueExt()); });
    } else if (name == "angle") {
      Choice<TAngleUnit>(value, arg,
                         {{"cycle", TAngleUnit::Cycle},
                          {"deg", TAngleUnit::Deg},
                          {"grad", TAngleUnit::Grad},
                          {"rad", TAngleUnit::Rad}},
                         calc_.AngleUnit);
    } else if (name == "tax1" || name == "tax2") {
      (name == "tax1" ? calc_.TaxRates : calc_.TaxRates2) = TaxRate(value, arg);
    } else if (name == "memory") {
      if (!ParseNumber(value, calc_.Locale(), v)) throw UsageError{"not a number: " + arg};
      calc_.SetMemory(v);
    } else if (name == "decimal-sep" || name == "thousand-sep") {
      (name == "decimal-sep" ? decimalSep_ : thousandSep_) = Separator(value, arg);
    } else if (name == "seed") {
      unsigned long long seed = 0;
      auto r = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (r.ec != std::errc() || r.ptr != value.data() + value.size())
        throw UsageError{"bad value: " + arg + " (a whole number from 0)"};
      calc_.SeedRandom(static_cast<std::uint32_t>(seed));
    } else {
      throw UsageError{"unknown option: " + arg};
    }
  }

  // "8%" is 8 %; a bare number is a fraction, and 1 or more is surely a percent meant.
  Value TaxRate(const std::string& value, const std::string& arg) {
    const std::string hint = " (a tax rate is a fraction, 0.08, or a percent, 8%)";
    const bool percent = !value.empty() && value.back() == '%';
    const std::string number = percent ? value.substr(0, value.size() - 1) : value;
    Value v;
    if (!LooksLikeNumber(number, calc_.Locale()) || !ParseNumber(number, calc_.Locale(), v))
      throw UsageError{"bad value: " + arg + hint};
    if (percent) {
      // Shifting the decimal point in the text keeps 8% exactly the value of 0.08.
      if (!ParseNumber(number + "E-2", calc_.Locale(), v))
        throw UsageError{"bad value: " + arg + hint};
    } else if (std::fabs(v) >= 1) {
      throw UsageError{"bad value: " + arg + hint};
    }
    return v;
  }

  static std::string Separator(const std::string& value, const std::string& arg) {
    const bool one = !value.empty() && TextLength(value) == 1;
    const char c = value.empty() ? 0 : value[0];
    if (!one || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E')
      throw UsageError{"bad value: " + arg +
                       " (one character, not a digit, a sign, E or the other separator)"};
    return value;
  }

  void ApplySeparators() {
    if (decimalSep_.empty() && thousandSep_.empty()) return;
    NumberLocale loc = calc_.Locale();
    if (!decimalSep_.empty()) loc.decimalSep = decimalSep_;
    if (!thousandSep_.empty()) loc.thousandSep = thousandSep_;
    if (loc.decimalSep == loc.thousandSep)
      throw UsageError{"the decimal and the thousand separator are both \"" + loc.decimalSep +
                       "\": choose two different characters"};
    calc_.SetLocale(loc);
    Guard([&] { calc_.SetValueExt(calc_.ValueExt()); });
  }

  // The input method is chosen last among the settings, so its fresh start keeps them.
  void ApplyMode() {
    Guard([&] { calc_.VariableClear(); });
  }

  // Runs an engine call and shows its fault the way the main window does.
  template <typename F>
  void Guard(F&& f) {
    try {
      RunCalculatorAction(calc_, f);
    } catch (const EngineFault&) {
      // A text that is no number is an error like any other here.
      calc_.ShowCaughtFault(calc_.Texts().errorText);
    }
  }

  template <typename F>
  void Act(const std::string& label, F&& f) {
    lastOutput_.reset();
    const bool before = ShowsFault();
    Guard(f);
    if (!ShowsFault()) {
      faultWord_.clear();
    } else if (!before) {
      faultWord_ = "'" + label + "'";
    }
    if (traceOn_) trace_.push_back(label + "\t" + calc_.Caption());
  }

  // Each line is pasted into a new formula and evaluated; memory, Ans and the
  // grand total carry over from line to line.
  int Batch() {
    calc_.CalcOrder = TCalcOrder::clFormula;
    host_.recordEvents = false;
    calc_.TapeRecording = false;  // one line after another: no tape to show or correct
    Guard([&] { calc_.VariableClear(); });
    std::string line, out;
    int number = 0;
    bool failed = false;
    bool tooLong = false;
    while (ReadLine(line, tooLong)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find_first_not_of(" \t\f\v") == std::string::npos && !tooLong) continue;
      bool empty = false;
      std::string why;
      if (tooLong || static_cast<size_t>(TextLength(line)) > kPasteLimit) {
        // Cut, the line would give some other expression's result.
        calc_.ShowFault(calc_.Texts().errorText);
        why = "longer than " + std::to_string(kPasteLimit) + " characters";
      } else {
        Guard([&] {
          calc_.NewFormula();
          host_.clipboard = line;
          calc_.PasteFromClipboard();
          // Nothing of an expression: "=" would only repeat the previous result.
          empty = calc_.StIn().empty();
          if (!empty) calc_.InpDentakuKey(dk::Equal);
        });
        if (empty) calc_.ShowFault(calc_.Texts().syntaxErrorText);
        why = calc_.Caption();
      }
      if (ShowsFault()) {
        failed = true;
        out_ << out;
        out.clear();
        out_.flush();
        const std::string shown = Printable(line.size() > 60 ? line.substr(0, 57) + "..." : line);
        err_ << "kobarin-calc: line " << number << " (" << shown << "): " << why << "\n";
      }
      out += calc_.Caption();
      out += '\n';
      if (out.size() > 1 << 16) {
        out_ << out;
        out.clear();
      }
    }
    out_ << out;
    return failed ? 1 : 0;
  }

  // One line of standard input, kept only as far as a paste could take it: a huge line
  // costs no more memory than one that is just too long.
  bool ReadLine(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buf = in_.rdbuf();
    const size_t keep = 4 * kPasteLimit + 4;  // UTF-8 takes at most four bytes a character
    int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) return false;
    for (; c != std::char_traits<char>::eof() && c != '\n'; c = buf->sbumpc()) {
      if (line.size() < keep) {
        line.push_back(static_cast<char>(c));
      } else {
        tooLong = true;
      }
    }
    return true;
  }

  // Input echoed in a message: control characters (terminal escapes among them) shown as ?.
  static std::string Printable(std::string s) {
    for (char& c : s)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return s;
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
         << "],\"beeps\":{\"plain\":" << host_.beeps << ",\"error\":" << host_.errorBeeps
         << "},\"tape\":[" << TapeJson() << "],\"tape_status\":" << JsonString(calc_.TapeStatus())
         << "}\n";
  }

  std::string TapeJson() const {
    std::string out;
    const CalcTape& tape = calc_.Tape();
    const auto& steps = tape.AllSteps();
    const auto flag = [](bool b) { return b ? "true" : "false"; };
    for (std::size_t i = tape.First(); i < steps.size(); ++i) {
      const TapeStep& s = steps[i];
      if (!out.empty()) out += ",";
      out += "{\"step\":" + std::to_string(tape.NumberOf(i)) +
             ",\"value\":" + JsonString(s.valueText) +
             ",\"key\":" + JsonString(DKCodeToStr(s.key, 0)) +
             ",\"symbol\":" + JsonString(TapeSymbol(s, calc_.Texts())) +
             ",\"result\":" + flag(s.result) + ",\"error\":" + flag(s.error) +
             ",\"correctable\":" + flag(s.correctable);
      if (s.mismatch)
        out += ",\"recorded\":{\"value\":" + JsonString(s.recordedText) +
               ",\"key\":" + JsonString(DKCodeToStr(s.recordedKey, 0)) + "}";
      out += "}";
    }
    return out;
  }

  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  CliHost host_;
  TDentakuDisplay calc_;
  std::unordered_map<std::string, DKCode> keyWords_;
  bool traceOn_ = false;
  bool json_ = false;
  bool tape_ = false;
  bool batch_ = false;
  std::string decimalSep_, thousandSep_;
  std::string faultWord_;
  std::vector<std::string> trace_;
  std::optional<std::string> lastOutput_;
};

}  // namespace

int RunCalcCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
  int status = 0;
  if (!args.empty() && IsToolWord(args[0])) {
    status = RunToolWord(args, out, err);
  } else {
    Cli cli(in, out, err);
    status = cli.Run(args);
  }
  // A result that never reached its reader is no result (a full disk, a closed pipe).
  out.flush();
  if (!out) {
    err << "kobarin-calc: the output could not be written\n";
    return status == 0 ? 1 : status;
  }
  return status;
}

}  // namespace kobarin
