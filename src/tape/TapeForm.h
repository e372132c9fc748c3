// The calculation tape window: the engine's tape as a printing calculator prints it, one
// step a line. A line is corrected with a double click or Enter; the tape copies as text
// and prints with the date and time at its head.
#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include "ToolContext.h"

class QPagedPaintDevice;
class QPushButton;
class QTableView;

namespace kobarin {

class CalcTape;

// The shown steps of the engine's tape: number, value, key symbol, and what the first keying
// had where a re-check found a mismatch.
class TapeModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kNumber, kValue, kKey, kRecorded, kColumns };
  explicit TapeModel(const TDentakuDisplay* calc, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Follows the tape: rows added at its end are inserted, any other change resets.
  void Refresh();
  // The step number of a row.
  int StepNumber(int row) const;

 private:
  const TDentakuDisplay* calc_;
  unsigned generation_ = 0;
  std::size_t first_ = 0, count_ = 0;
};

class TTapeForm : public QWidget {
  Q_OBJECT

 public:
  explicit TTapeForm(const TToolContext& context);

  // The window in use, if it was made.
  static TTapeForm* Instance();
  static TTapeForm* ShowWindow(const TToolContext& context);
  // After every change of the calculator: the lines follow the tape.
  static void Refresh();

  QTableView* View() const { return view_; }
  TapeModel* Model() const { return model_; }
  // The tape as text, one line a step, as the clipboard gets it.
  QString TapeText() const;
  // Prints the tape on `printer` (a printer, a PDF file) with `when` at its head; false when
  // the printer fails.
  bool PrintTo(QPagedPaintDevice& printer, const QDateTime& when) const;
  // Corrects step `number` to the number `text`; false, with a message, when it cannot.
  bool CorrectStep(int number, const QString& text);

 public slots:
  void CopyTape();
  void PrintTape();
  // Asks for the new number of the current line and corrects it.
  void CorrectCurrent();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // `show`: the window comes up, and the newest or reviewed line is brought into sight.
  void FollowTape(bool show = false);
  void Message(const QString& text);

  TToolContext ctx_;
  QTableView* view_ = nullptr;
  TapeModel* model_ = nullptr;
  QPushButton* correctButton_ = nullptr;
  bool placed_ = false;
  static QPointer<TTapeForm> instance_;
};

}  // namespace kobarin
