#pragma once
// The one pair of conversions between the studio's UTF-8 strings and QString.

#include <QString>
#include <string>
#include <string_view>

namespace qx {

inline QString ToQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string FromQString(const QString& s) { return s.toStdString(); }

}  // namespace qx
