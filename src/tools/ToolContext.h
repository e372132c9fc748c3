// What an auxiliary window needs from the program: the calculator, the settings
// store and a few services of the main window. The main window fills it in.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>

#include "IniStore.h"
#include "Settings.h"

class QWidget;

namespace kobarin {

class TDentakuDisplay;

struct TToolContext {
  TDentakuDisplay* calc = nullptr;  // the one calculator
  IniStore* store = nullptr;        // the settings store ("RI")
  QWidget* owner = nullptr;         // the main window
  // Called after a window sent a value into the calculator (InpValue), so that the
  // main window can refresh what follows the value (the hexadecimal window).
  std::function<void()> afterValueSent;
  // Plays the system sounds.
  std::function<void()> beep;
  // Places a window the user moved against the main window when snapping is on.
  std::function<void(QWidget*)> snap;
  // The history was cleared by the user (the kept history goes too).
  std::function<void()> historyCleared;
};

// The windows' size in percent.
inline int ScalePercent(const TToolContext& ctx) {
  return ctx.store ? settings::Read(*ctx.store, settings::kScaleByUpDown)
                   : settings::kScaleByUpDown.def;
}

// The main window's font at that size, for a window to take.
inline QFont ScaledFont(const TToolContext& ctx, const QFont& fallback) {
  QFont f = ctx.owner ? ctx.owner->font() : fallback;
  if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * ScalePercent(ctx) / 100.0);
  return f;
}

}  // namespace kobarin
