// What the options dialog's source files share: the plain controls its pages are made of.
#pragma once

#include <QCheckBox>
#include <QSpinBox>
#include <QString>
#include <string>

#include "QtText.h"

namespace kobarin {

inline QSpinBox* MakeSpinBox(int min, int max, int width) {
  auto* s = new QSpinBox;
  s->setRange(min, max);
  s->setAlignment(Qt::AlignRight);
  s->setMinimumWidth(width);
  return s;
}

inline QCheckBox* MakeCheckBox(const QString& caption, const char* name, const QString& hint = {}) {
  auto* c = new QCheckBox(caption);
  c->setObjectName(QString::fromLatin1(name));
  if (!hint.isEmpty()) c->setToolTip(hint);
  return c;
}

}  // namespace kobarin
