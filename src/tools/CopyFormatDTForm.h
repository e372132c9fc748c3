// The dialog that edits the result format of the date window's first page, with a
// preview of the format applied to the present moment.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <string_view>

#include "DateTimeCalcCore.h"
#include "ToolContext.h"

class QLabel;
class QLineEdit;

namespace kobarin {

class TCopyFormatDTForm : public QDialog {
  Q_OBJECT
 public:
  // `format` applies a format to a moment (the date window's era-aware formatting).
  using Formatter = std::function<std::string(std::string_view, TDateTime)>;
  TCopyFormatDTForm(const TToolContext& ctx, Formatter format, QWidget* parent = nullptr);

  void accept() override;

 private:
  void RefreshSample();

  TToolContext ctx_;
  Formatter format_;
  QLineEdit* formatEdit_ = nullptr;
  QLabel* sample_ = nullptr;
};

// The present moment on the time line (local time).
TDateTime CurrentDateTime();

}  // namespace kobarin
