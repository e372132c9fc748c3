// The date and time calculator window: a date plus or minus an amount, the difference of
// two dates and the sum or difference of two durations, each page recomputed on every
// change. The arithmetic lives in DateTimeCalcCore and Nengo; this window only reads its
// controls and shows what comes back.
#pragma once

#include <QAbstractSpinBox>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "DateTimeCalcCore.h"
#include "Nengo.h"
#include "ToolContext.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTabWidget;
class QTimeEdit;
class QToolButton;

namespace kobarin {

// A text of the date arithmetic (scope "DateTimeCalcCore") in the interface language.
std::string DateTimeText(const char* text);

// A whole-number field with a spinner. value() is the field's number, or the last valid
// number while the text is not one (an empty field keeps counting as its last value).
class TNumberEdit : public QAbstractSpinBox {
  Q_OBJECT
 public:
  TNumberEdit(std::int64_t minimum, std::int64_t maximum, int maxLength, QWidget* parent = nullptr);

  std::int64_t value() const { return last_; }
  // Sets the text to v (grouped when grouping is on); the change signal fires as for typing.
  void setValue(std::int64_t v);
  // The spinner writes thousands separators with this character (empty: none).
  void setGroupSeparator(const QString& sep) { groupSep_ = sep; }
  // Sets the text as typed (the change signal fires).
  void setText(const QString& text);

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;

 signals:
  void textChangedByAnyone();

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

 private:
  std::optional<std::int64_t> parse(const QString& text) const;

  std::int64_t min_, max_;
  std::int64_t last_ = 0;
  QString groupSep_;
};

class TDateTimeCalcForm : public QWidget {
  Q_OBJECT
 public:
  explicit TDateTimeCalcForm(const TToolContext& ctx, QWidget* parent = nullptr);

  // Shows the window (restoring it when hidden) and brings it to the front.
  void ShowWindow();

  // Shows or hides the era fields; the constructor shows them with a Japanese interface.
  void SetEraFieldsVisible(bool visible);

  // The first page's result format applied to a moment, with this window's era table.
  std::string FormatDateTimeEx(std::string_view format, TDateTime t) const;

  // Recompute the pages (the format dialog's OK calls CalcDT).
  void CalcDT();
  void CalcDD();
  void CalcTT();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  // One date with its time and era fields.
  struct DateRow {
    QDateEdit* date = nullptr;
    QTimeEdit* time = nullptr;
    QComboBox* eraCombo = nullptr;
    TNumberEdit* eraYear = nullptr;
    QLabel* eraLabel = nullptr;
  };
  // The five result panels of the second and third pages, in tag order 1..5.
  struct ResultGrid {
    std::array<QLabel*, 5> panels{};
    std::array<QLabel*, 4> units{};
  };

  QWidget* BuildDTPage();
  QWidget* BuildDDPage();
  QWidget* BuildTTPage();
  QWidget* BuildDateRow(DateRow& row, const QString& suffix, std::int64_t eraYearMax,
                        const std::function<void()>& onPickerChange,
                        const std::function<void()>& onEraChange);
  QWidget* BuildResultGrid(ResultGrid& grid, const QString& page);
  QToolButton* ToolButton(const QString& name, const QString& text, const QString& hint);

  void DTChange(TNumberEdit* sender);
  void DDChange();
  void SyncEra(DateRow& row);
  void UpdateEraLabel(DateRow& row);
  void WarekiChange(DateRow& row, bool firstPage);
  void ShowPanelResult(ResultGrid& grid, const TPanelResult& r);
  void CopyText(const QLabel* panel);
  void InputValue(const QLabel* panel);
  void OpenFormatDialog();
  void FailSound();
  void FitToContent();
  TTextFit FitFor(const QLabel* panel) const;
  NumberLocale NumLocale() const;

  TToolContext ctx_;
  TNengoList nengoList_;
  TFormatSettings fs_;
  TDateTimeTexts texts_;
  bool firstCleate_ = false;
  int minimumWidth_ = 0;
  bool quietRecompute_ = false;

  QTabWidget* pages_ = nullptr;
  DateRow dt_, dd1_, dd2_;
  QRadioButton* plusDT_ = nullptr;
  QRadioButton* minusDT_ = nullptr;
  std::array<TNumberEdit*, 6> amountsDT_{};
  QLabel* resultDT_ = nullptr;
  ResultGrid resultDD_, resultTT_;
  std::array<TNumberEdit*, 4> tt1_{}, tt2_{};
  QRadioButton* plusTT_ = nullptr;
  QRadioButton* minusTT_ = nullptr;
};

}  // namespace kobarin
