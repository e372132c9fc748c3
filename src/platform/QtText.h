// Text between the program's UTF-8 strings (settings, engine) and Qt's.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kobarin {

inline QString ToQString(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string ToStdString(const QString& s) {
  return s.toStdString();
}

}  // namespace kobarin
