// The calculation history without its window: the rows of the common-mode and the
// infix/formula lists, their column texts, statistics, deletion, copy texts and the
// engine's browsing list. Rows are kept compact (numbers, not texts) because a
// session may collect hundreds of thousands of them; texts are made when asked for.
#pragma once

#include <bitset>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "DentakuDisplay.h"

namespace kobarin {

// The result text of a history row and of the statistics panels: "NAN" for NaN;
// grouped for x >= 1, plain below; `precision` significant digits, trailing zeros
// and a trailing decimal separator dropped. With smallValue, x < 1 takes the
// general format.
std::string FormatRecordValue(Value x, int precision, bool smallValue,
                              const NumberLocale& loc = {});

// FormatRecordValue in as many significant digits (down to two) as fit `width`, as
// measured by `measure`; "NAN" for NaN; `padding` when even "888" does not fit.
std::string FitRecordValue(Value x, int precision, bool smallValue, const NumberLocale& loc,
                           const std::function<int(const std::string&)>& measure, int width,
                           std::string_view padding);

// The statistics box's rows; the numbers are the box buttons' tags.
enum class StatItem : int { Sum = 1, Mean, StdDev, Max, Min, Count };

struct RecordStatistics {
  Value Sum = NaNValue();
  Value Mean = NaNValue();
  Value StdDev = NaNValue();
  Value MaxValue = NaNValue();
  Value MinValue = NaNValue();
  int Count = 0;
  // The statistic of a box row; the count as a number.
  Value Get(StatItem item) const;
};

// Statistics folded over the rows in list order, so adding a row is O(1) and a
// recount after deletion gives bit for bit what adding the same rows gives. The
// variance uses Welford's update: the textbook sum of squares cancels every digit
// for large amounts such as 1000000000001 … 1000000000003.
class StatisticsAccumulator {
 public:
  void Add(Value v);
  void Reset() { *this = StatisticsAccumulator(); }
  RecordStatistics Result() const;

 private:
  int count_ = 0;
  Value sum_ = 0;
  Value mean_ = 0;
  Value m2_ = 0;  // sum of squared deviations from the running mean
  Value max_ = NaNValue();
  Value min_ = NaNValue();
};

// An extended value in its 10 significant bytes (the in-memory type takes 16).
class PackedValue {
 public:
  PackedValue() = default;
  explicit PackedValue(Value v) { std::memcpy(bytes_, &v, sizeof bytes_); }
  Value Get() const {
    Value v = 0;
    std::memcpy(&v, bytes_, sizeof bytes_);
    return v;
  }

 private:
  unsigned char bytes_[10] = {};
};

// What the rows' texts depend on besides the rows: the engine's locale and key
// texts, and its precision and small-value setting when a row is added.
class RecordContext {
 public:
  const TDentakuDisplay* engine = nullptr;
  const NumberLocale& Locale() const;
  const KeyTexts& Texts() const;
  int Precision() const { return engine ? engine->Precision() : 15; }
  bool SmallValue() const { return engine && engine->SmallValue; }
};

// One of the two lists. It is the engine's browsing list too: Tag is the engine's
// cursor and is never touched here.
class RecordList : public CalcListSource {
 public:
  explicit RecordList(const RecordContext* context) : context_(context) {}
  RecordList(const RecordList&) = delete;
  RecordList& operator=(const RecordList&) = delete;

  int ItemCount() const override { return Count(); }
  Value ItemValue(int index) const override { return values_[index].Get(); }

  int Count() const { return static_cast<int>(values_.size()); }
  bool Empty() const { return values_.empty(); }
  virtual int ColumnCount() const = 0;
  // The text a column shows; column 0 is the row caption.
  virtual std::string ColumnText(int row, int column) const = 0;
  // The result column (FormatRecordValue as it was when the row was added).
  std::string ResultText(int row) const;
  // How the row's numbers are written: the precision (low five bits) and the small-value
  // flag (bit 7) when it was added.
  std::uint8_t Format(int row) const { return formats_[row]; }

  const RecordStatistics& Statistics() const { return stats_; }

  // Rows by index, in any order; duplicates and indexes out of range are ignored.
  void DeleteRows(std::vector<int> rows);
  void Clear();

  // Copy texts for the selected rows (any order; taken in list order). Each line
  // ends in CR LF.
  // The stored values, 15 significant digits.
  std::string CopyValuesText(const std::vector<int>& selected) const;
  // The captions with their CR LF removed.
  std::string CopyExpressionsText(const std::vector<int>& selected) const;

 protected:
  void AddValue(Value v);
  void AddValue(Value v, std::uint8_t format);
  // Keeps the rows whose flag is set, in order.
  virtual void KeepExtra(const std::vector<char>& keep) = 0;
  virtual void ClearExtra() = 0;
  std::vector<int> ListOrder(const std::vector<int>& selected) const;

  const RecordContext* context_;

 private:
  void Recount();

  std::vector<PackedValue> values_;
  // Precision (low five bits) and small-value flag (bit 7) at the time of adding.
  std::vector<std::uint8_t> formats_;
  RecordStatistics stats_;
  StatisticsAccumulator accumulator_;
};

// Rows of common-mode calculations: caption "=", "%" or empty; operand; command;
// operation value; result.
class CommonRecordList final : public RecordList {
 public:
  using RecordList::RecordList;
  enum Column { EqPerColumn, HienzaColumn, SignColumn, EnzaColumn, ValueColumn };

  void Add(Value tisu, Value enza, Value hienza, std::uint16_t code, TOutSign outSign);
  // A row kept from an earlier run, written as it was then.
  void Add(Value tisu, Value enza, Value hienza, std::uint16_t code, TOutSign outSign,
           std::uint8_t format);

  int ColumnCount() const override { return 5; }
  std::string ColumnText(int row, int column) const override;
  std::string ItemCaption(int index) const override { return ColumnText(index, EqPerColumn); }

  Value Hienza(int row) const { return extra_[row].hienza.Get(); }
  Value Enza(int row) const { return extra_[row].enza.Get(); }
  std::uint16_t Code(int row) const { return extra_[row].code; }
  TOutSign OutSign(int row) const { return static_cast<TOutSign>(extra_[row].outSign); }
  // Whether the operand (or operation value) column shows a number, which enables
  // its input and copy commands and picks the normal line template.
  bool HasHienza(int row) const;
  bool HasEnza(int row) const;
  // The column's text read back, as the input commands hand it to the engine;
  // false when the column is empty.
  bool HienzaInput(int row, Value& out) const;
  bool EnzaInput(int row, Value& out) const;

  // Each selected row through the normal template (operand shown) or the function
  // template (operand empty); trailing white space of the whole text removed.
  std::string CopyText(const std::vector<int>& selected, std::string_view normalTemplate,
                       std::string_view functionTemplate) const;
  // The operand or operation value column as shown, one line per row.
  std::string CopyHienzaText(const std::vector<int>& selected) const;
  std::string CopyEnzaText(const std::vector<int>& selected) const;
  // The distinct texts the command column shows, to size it to its widest.
  std::vector<std::string> SignTexts() const;
  std::size_t SignCount() const { return codes_.count(); }

 private:
  struct Extra {
    PackedValue hienza;
    PackedValue enza;
    std::uint16_t code;
    std::uint8_t outSign;
  };
  void KeepExtra(const std::vector<char>& keep) override;
  void ClearExtra() override {
    std::vector<Extra>().swap(extra_);
    codes_.reset();
  }
  std::string CopyColumnText(const std::vector<int>& selected, int column) const;

  std::vector<Extra> extra_;
  std::bitset<256> codes_;  // the key codes of the rows
};

// Rows of infix and formula calculations: caption the expression's text form (each
// token followed by CR LF), and the result.
class InfixRecordList final : public RecordList {
 public:
  using RecordList::RecordList;
  enum Column { ExpressionColumn, ValueColumn };

  void Add(Value tisu, const TokenList& expression);
  // The expression already in its text form.
  void Add(Value tisu, std::string_view expressionText);
  void Add(Value tisu, std::string_view expressionText, std::uint8_t format);

  int ColumnCount() const override { return 2; }
  std::string ColumnText(int row, int column) const override;
  std::string ItemCaption(int index) const override { return std::string(Expression(index)); }
  std::string_view Expression(int row) const;

  // "result=expression" per row, the expression's line breaks removed.
  std::string CopyText(const std::vector<int>& selected) const;

 private:
  void KeepExtra(const std::vector<char>& keep) override;
  void ClearExtra() override;

  // All expressions back to back; row i ends at ends_[i].
  std::string text_;
  std::vector<std::uint64_t> ends_;
};

// Both lists and the choice of the one in use, which follows the engine's input
// method. The window shows ListView() and hands it to the engine as CalcList.
class CalculationsRecordStore {
 public:
  explicit CalculationsRecordStore(const TDentakuDisplay* engine = nullptr);
  CalculationsRecordStore(const CalculationsRecordStore&) = delete;
  CalculationsRecordStore& operator=(const CalculationsRecordStore&) = delete;

  void SetEngine(const TDentakuDisplay* engine) { context_.engine = engine; }

  // Common-mode records that did not end in = or % are dropped (the Dat key, 240,
  // always adds).
  bool AddEqPerOnly = false;

  // A common-mode record, always into the common list; false when filtered out.
  bool CalculationsRecordADD(Value tisu, Value enza, Value hienza, std::uint16_t code,
                             TOutSign outSign);
  // An infix or formula record, always into the infix list.
  void CalculationsRecordADD(Value tisu, const TokenList& expression);

  // Makes the list of the input method the one in use and empties the other.
  void ChooseList(TCalcOrder order);
  bool CommonInUse() const { return commonInUse_; }
  RecordList* ListView() {
    return commonInUse_ ? static_cast<RecordList*>(&CommonList) : &InfixList;
  }
  const RecordList* ListView() const {
    return commonInUse_ ? static_cast<const RecordList*>(&CommonList) : &InfixList;
  }

  // Statistics of the list in use.
  const RecordStatistics& UpdateStatistics() const { return ListView()->Statistics(); }
  // A statistics panel's text (before fitting to the panel) and a box button's copy text.
  std::string StatisticText(StatItem item) const;
  std::string StatisticCopyText(StatItem item) const;
  // A statistics panel's text fitted to the panel (FitRecordValue).
  std::string StatisticFitText(StatItem item, const std::function<int(const std::string&)>& measure,
                               int width, std::string_view padding) const;

  // The copy command of the list in use: the templates for the common list, the
  // fixed "result=expression" lines for the infix list.
  std::string CopyText(const std::vector<int>& selected, std::string_view normalTemplate,
                       std::string_view functionTemplate) const;

  CommonRecordList CommonList;
  InfixRecordList InfixList;

 private:
  RecordContext context_;
  bool commonInUse_ = true;
};

// Widths of list columns: the fixed ones keep theirs, the auto-sized ones share what
// is left in equal integer parts (never below zero).
struct ColumnPlan {
  bool autoSized = false;
  int width = 0;
};
std::vector<int> FitColumns(int clientWidth, const std::vector<ColumnPlan>& columns);

}  // namespace kobarin
