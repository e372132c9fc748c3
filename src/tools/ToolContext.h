// What an auxiliary window needs from the program: the calculator, the settings
// store and a few services of the main window. The main window fills it in.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kobarin {

class TDentakuDisplay;
class IniStore;

struct TToolContext {
  TDentakuDisplay* calc = nullptr;  // the one calculator
  IniStore* store = nullptr;        // the settings store ("RI")
  QWidget* owner = nullptr;         // the main window
  // Called after a window sent a value into the calculator (InpValue), so that the
  // main window can refresh what follows the value (the hexadecimal window).
  std::function<void()> afterValueSent;
  // Restores and saves a window's position under the store key `ident`.
  std::function<void(QWidget*, const QString&)> readWindowPosition;
  std::function<void(QWidget*, const QString&)> writeWindowPosition;
  // Plays the system sounds.
  std::function<void()> beep;
};

}  // namespace kobarin
