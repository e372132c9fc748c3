// The history options dialog: the two copy templates with their samples, the list
// columns shown and the =/% filter. OK stores them; the caller then re-runs the
// history window's show step.
#pragma once

#include <QDialog>
#include <string_view>

#include "ToolContext.h"

class QCheckBox;
class QSpinBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace kobarin {

// A text of the line templates (defaults, presets, help) in the interface language.
QString CalcLogText(std::string_view text);

class TCalcLogOptionForm : public QDialog {
  Q_OBJECT

 public:
  TCalcLogOptionForm(const TToolContext& context, QWidget* parent);

  QCheckBox* AddEqPerOnlyCheckBox = nullptr;
  QCheckBox* KeepHistoryCheckBox = nullptr;
  QSpinBox* KeepHistoryRowsSpinBox = nullptr;
  QCheckBox* EqPerCheckBox = nullptr;
  QCheckBox* HienzaCheckBox = nullptr;
  QCheckBox* SignCheckBox = nullptr;
  QCheckBox* EnzaCheckBox = nullptr;
  QComboBox* FormatComboBox = nullptr;
  QComboBox* FormatFComboBox = nullptr;
  QLabel* SumplePanel = nullptr;
  QLabel* SumpleFPanel = nullptr;
  QPlainTextEdit* FormatHelpMemo = nullptr;

 public slots:
  void FormatComboBoxChange();
  void FormatFComboBoxChange();
  void OKButtonClick();

 private:
  void FormCreate();

  TToolContext context_;
};

}  // namespace kobarin
