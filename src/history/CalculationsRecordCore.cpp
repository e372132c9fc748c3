#include "CalculationsRecordCore.h"

#include <algorithm>
#include <cmath>

#include "CalcLogTemplate.h"

namespace kobarin {
namespace {

static_assert(sizeof(PackedValue) == 10, "rows keep values in 10 bytes");

constexpr std::uint8_t kSmallValueBit = 0x80;
constexpr std::uint8_t kPrecisionMask = 0x1F;

void AppendWithoutCrLf(std::string& out, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      i += 2;
    } else {
      out.push_back(text[i]);
      ++i;
    }
  }
}

// An operand or operation value column: NaN (no such operand) shows nothing.
std::string OperandText(Value v, const NumberLocale& loc) {
  std::string text = FloatToStr(v, loc);
  if (text == "NAN") text.clear();
  return text;
}

}  // namespace

std::string FormatRecordValue(Value x, int precision, bool smallValue, const NumberLocale& loc) {
  if (std::isnan(x)) return "NAN";
  std::string text;
  if (smallValue && x < 1) {
    text = FormatGeneral(x, precision, loc);
  } else {
    text = x >= 1 ? FormatNumber(x, precision, precision - 1, loc)
                  : FormatFixed(x, precision, precision - 1, loc);
    if (text.find('E') == std::string::npos)
      while (!text.empty() && text.back() == '0') text.pop_back();
  }
  const std::string& sep = loc.decimalSep;
  if (!sep.empty() && text.size() >= sep.size() &&
      text.compare(text.size() - sep.size(), sep.size(), sep) == 0)
    text.erase(text.size() - sep.size());
  return text;
}

std::string FitRecordValue(Value x, int precision, bool smallValue, const NumberLocale& loc,
                           const std::function<int(const std::string&)>& measure, int width,
                           std::string_view padding) {
  if (std::isnan(x)) return "NAN";
  if (width < measure("888")) return std::string(padding);
  std::string text;
  for (int p = precision; p >= 2; --p) {
    text = FormatRecordValue(x, p, smallValue, loc);
    if (measure(text) < width) break;
  }
  return text;
}

Value RecordStatistics::Get(StatItem item) const {
  switch (item) {
    case StatItem::Sum:
      return Sum;
    case StatItem::Mean:
      return Mean;
    case StatItem::StdDev:
      return StdDev;
    case StatItem::Max:
      return MaxValue;
    case StatItem::Min:
      return MinValue;
    case StatItem::Count:
      return Count;
  }
  return NaNValue();
}

void StatisticsAccumulator::Add(Value v) {
  if (count_ == 0) max_ = min_ = v;
  ++count_;
  // An overflowing sum is a failed statistic, not an infinity.
  const Value s = sum_ + v;
  sum_ = std::isinf(s) ? NaNValue() : s;
  if (v > max_ || std::isunordered(v, max_)) {
    max_ = v;
  } else if (!(v >= min_)) {
    min_ = v;
  }
  const Value delta = v - mean_;
  mean_ += delta / count_;
  m2_ += delta * (v - mean_);
}

RecordStatistics StatisticsAccumulator::Result() const {
  RecordStatistics r;
  r.Count = count_;
  if (count_ == 0) return r;
  r.Sum = sum_;
  r.Mean = sum_ / count_;
  r.MaxValue = max_;
  r.MinValue = min_;
  if (count_ >= 2 && !std::isnan(sum_)) {
    const Value variance = m2_ / (count_ - 1);
    // Each Welford step adds a product of two numbers of equal sign, so a negative
    // variance cannot occur; the guard keeps the old rule (0) should it ever.
    if (std::isfinite(variance)) r.StdDev = variance < 0 ? 0 : std::sqrt(variance);
  }
  return r;
}

const NumberLocale& RecordContext::Locale() const {
  static const NumberLocale kDefault;
  return engine ? engine->Locale() : kDefault;
}

const KeyTexts& RecordContext::Texts() const {
  return engine ? engine->Texts() : JapaneseKeyTexts();
}

// ---- RecordList

std::string RecordList::ResultText(int row) const {
  const std::uint8_t f = formats_[row];
  return FormatRecordValue(values_[row].Get(), f & kPrecisionMask, (f & kSmallValueBit) != 0,
                           context_->Locale());
}

void RecordList::AddValue(Value v) {
  const int precision = std::clamp(context_->Precision(), 2, 18);
  AddValue(v, static_cast<std::uint8_t>(precision) | (context_->SmallValue() ? kSmallValueBit : 0));
}

void RecordList::AddValue(Value v, std::uint8_t format) {
  formats_.push_back(format);
  values_.emplace_back(v);
  accumulator_.Add(v);
  stats_ = accumulator_.Result();
}

void RecordList::Recount() {
  accumulator_.Reset();
  for (const PackedValue& v : values_) accumulator_.Add(v.Get());
  stats_ = accumulator_.Result();
}

void RecordList::DeleteRows(std::vector<int> rows) {
  std::vector<char> keep(values_.size(), 1);
  bool any = false;
  for (int r : rows) {
    if (r >= 0 && r < Count() && keep[r]) {
      keep[r] = 0;
      any = true;
    }
  }
  if (!any) return;
  size_t w = 0;
  for (size_t i = 0; i < values_.size(); ++i) {
    if (!keep[i]) continue;
    values_[w] = values_[i];
    formats_[w] = formats_[i];
    ++w;
  }
  values_.resize(w);
  formats_.resize(w);
  KeepExtra(keep);
  Recount();
}

void RecordList::Clear() {
  // A cleared list gives its memory back: it may have held 100,000 rows.
  std::vector<PackedValue>().swap(values_);
  std::vector<std::uint8_t>().swap(formats_);
  ClearExtra();
  Recount();
}

std::vector<int> RecordList::ListOrder(const std::vector<int>& selected) const {
  std::vector<int> rows;
  rows.reserve(selected.size());
  for (int r : selected)
    if (r >= 0 && r < Count()) rows.push_back(r);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

std::string RecordList::CopyValuesText(const std::vector<int>& selected) const {
  std::string out;
  for (int r : ListOrder(selected)) {
    out += FloatToStr(ItemValue(r), context_->Locale());
    out += "\r\n";
  }
  return out;
}

std::string RecordList::CopyExpressionsText(const std::vector<int>& selected) const {
  std::string out;
  for (int r : ListOrder(selected)) {
    AppendWithoutCrLf(out, ItemCaption(r));
    out += "\r\n";
  }
  return out;
}

// ---- CommonRecordList

void CommonRecordList::Add(Value tisu, Value enza, Value hienza, std::uint16_t code,
                           TOutSign outSign) {
  extra_.push_back(
      {PackedValue(hienza), PackedValue(enza), code, static_cast<std::uint8_t>(outSign)});
  if (code <= 0xFF) codes_.set(code);
  AddValue(tisu);
}

void CommonRecordList::Add(Value tisu, Value enza, Value hienza, std::uint16_t code,
                           TOutSign outSign, std::uint8_t format) {
  extra_.push_back(
      {PackedValue(hienza), PackedValue(enza), code, static_cast<std::uint8_t>(outSign)});
  AddValue(tisu, format);
}

std::string CommonRecordList::ColumnText(int row, int column) const {
  switch (column) {
    case EqPerColumn:
      switch (OutSign(row)) {
        case TOutSign::Equal:
          return "=";
        case TOutSign::Percent:
          return "%";
        default:
          return {};
      }
    case HienzaColumn:
      return OperandText(Hienza(row), context_->Locale());
    case SignColumn: {
      const std::uint16_t code = Code(row);
      return code <= 0xFF ? DKCodeToStr(static_cast<DKCode>(code), 1, context_->Texts())
                          : std::string();
    }
    case EnzaColumn:
      return OperandText(Enza(row), context_->Locale());
    case ValueColumn:
      return ResultText(row);
    default:
      return {};
  }
}

bool CommonRecordList::HasHienza(int row) const {
  return !std::isnan(Hienza(row));
}

bool CommonRecordList::HasEnza(int row) const {
  return !std::isnan(Enza(row));
}

bool CommonRecordList::HienzaInput(int row, Value& out) const {
  return TryStrToFloat(ColumnText(row, HienzaColumn), out, context_->Locale());
}

bool CommonRecordList::EnzaInput(int row, Value& out) const {
  return TryStrToFloat(ColumnText(row, EnzaColumn), out, context_->Locale());
}

std::string CommonRecordList::CopyText(const std::vector<int>& selected,
                                       std::string_view normalTemplate,
                                       std::string_view functionTemplate) const {
  const std::string_view normal = CalcLogPattern(normalTemplate);
  const std::string_view function = CalcLogPattern(functionTemplate);
  std::string out, line, scratch;
  for (int r : ListOrder(selected)) {
    const std::string eqPer = ColumnText(r, EqPerColumn);
    const std::string hienza = ColumnText(r, HienzaColumn);
    const std::string sign = ColumnText(r, SignColumn);
    const std::string enza = ColumnText(r, EnzaColumn);
    const std::string value = ColumnText(r, ValueColumn);
    ExpandCalcLogPattern(hienza.empty() ? function : normal, {eqPer, hienza, sign, enza, value},
                         line, scratch);
    out += line;
    out += "\r\n";
  }
  TrimRightControls(out);
  return out;
}

std::string CommonRecordList::CopyColumnText(const std::vector<int>& selected, int column) const {
  std::string out;
  for (int r : ListOrder(selected)) {
    out += ColumnText(r, column);
    out += "\r\n";
  }
  return out;
}

std::string CommonRecordList::CopyHienzaText(const std::vector<int>& selected) const {
  return CopyColumnText(selected, HienzaColumn);
}

std::string CommonRecordList::CopyEnzaText(const std::vector<int>& selected) const {
  return CopyColumnText(selected, EnzaColumn);
}

void CommonRecordList::KeepExtra(const std::vector<char>& keep) {
  size_t w = 0;
  codes_.reset();
  for (size_t i = 0; i < extra_.size(); ++i) {
    if (!keep[i]) continue;
    extra_[w++] = extra_[i];
    if (extra_[i].code <= 0xFF) codes_.set(extra_[i].code);
  }
  extra_.resize(w);
}

std::vector<std::string> CommonRecordList::SignTexts() const {
  std::vector<std::string> texts;
  for (std::size_t code = 0; code < codes_.size(); ++code)
    if (codes_.test(code))
      texts.push_back(DKCodeToStr(static_cast<DKCode>(code), 1, context_->Texts()));
  return texts;
}

// ---- InfixRecordList

void InfixRecordList::Add(Value tisu, const TokenList& expression) {
  Add(tisu, FormulaText(expression));
}

void InfixRecordList::Add(Value tisu, std::string_view expressionText) {
  text_.append(expressionText);
  ends_.push_back(text_.size());
  AddValue(tisu);
}

void InfixRecordList::Add(Value tisu, std::string_view expressionText, std::uint8_t format) {
  text_.append(expressionText);
  ends_.push_back(text_.size());
  AddValue(tisu, format);
}

std::string_view InfixRecordList::Expression(int row) const {
  const std::uint64_t start = row > 0 ? ends_[row - 1] : 0;
  return std::string_view(text_).substr(start, ends_[row] - start);
}

std::string InfixRecordList::ColumnText(int row, int column) const {
  switch (column) {
    case ExpressionColumn:
      return std::string(Expression(row));
    case ValueColumn:
      return ResultText(row);
    default:
      return {};
  }
}

std::string InfixRecordList::CopyText(const std::vector<int>& selected) const {
  std::string out;
  for (int r : ListOrder(selected)) {
    out += ResultText(r);
    out += '=';
    AppendWithoutCrLf(out, Expression(r));
    out += "\r\n";
  }
  return out;
}

void InfixRecordList::KeepExtra(const std::vector<char>& keep) {
  std::string text;
  std::vector<std::uint64_t> ends;
  for (size_t i = 0; i < ends_.size(); ++i) {
    if (!keep[i]) continue;
    text.append(Expression(static_cast<int>(i)));
    ends.push_back(text.size());
  }
  text_.swap(text);
  ends_.swap(ends);
}

void InfixRecordList::ClearExtra() {
  std::string().swap(text_);
  std::vector<std::uint64_t>().swap(ends_);
}

// ---- CalculationsRecordStore

CalculationsRecordStore::CalculationsRecordStore(const TDentakuDisplay* engine)
    : CommonList(&context_), InfixList(&context_) {
  context_.engine = engine;
}

bool CalculationsRecordStore::CalculationsRecordADD(Value tisu, Value enza, Value hienza,
                                                    std::uint16_t code, TOutSign outSign) {
  if (code != dk::Dat && AddEqPerOnly && outSign == TOutSign::Other) return false;
  CommonList.Add(tisu, enza, hienza, code, outSign);
  return true;
}

void CalculationsRecordStore::CalculationsRecordADD(Value tisu, const TokenList& expression) {
  InfixList.Add(tisu, expression);
}

void CalculationsRecordStore::ChooseList(TCalcOrder order) {
  commonInUse_ = order == TCalcOrder::Common;
  if (commonInUse_) {
    InfixList.Clear();
  } else {
    CommonList.Clear();
  }
}

std::string CalculationsRecordStore::StatisticText(StatItem item) const {
  return FormatRecordValue(UpdateStatistics().Get(item), context_.Precision(),
                           context_.SmallValue(), context_.Locale());
}

std::string CalculationsRecordStore::StatisticCopyText(StatItem item) const {
  return FloatToStr(UpdateStatistics().Get(item), context_.Locale());
}

std::string CalculationsRecordStore::StatisticFitText(
    StatItem item, const std::function<int(const std::string&)>& measure, int width,
    std::string_view padding) const {
  return FitRecordValue(UpdateStatistics().Get(item), context_.Precision(), context_.SmallValue(),
                        context_.Locale(), measure, width, padding);
}

std::string CalculationsRecordStore::CopyText(const std::vector<int>& selected,
                                              std::string_view normalTemplate,
                                              std::string_view functionTemplate) const {
  return commonInUse_ ? CommonList.CopyText(selected, normalTemplate, functionTemplate)
                      : InfixList.CopyText(selected);
}

std::vector<int> FitColumns(int clientWidth, const std::vector<ColumnPlan>& columns) {
  int rest = clientWidth;
  int autoCount = 0;
  for (const ColumnPlan& c : columns) {
    if (c.autoSized) {
      ++autoCount;
    } else {
      rest -= c.width;
    }
  }
  const int share = autoCount > 0 ? std::max(0, rest / autoCount) : 0;
  std::vector<int> widths;
  widths.reserve(columns.size());
  for (const ColumnPlan& c : columns) widths.push_back(c.autoSized ? share : c.width);
  return widths;
}

}  // namespace kobarin
