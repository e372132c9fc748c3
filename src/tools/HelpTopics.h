// Context numbers of the help topics. A window names its topic in its "helpContext"
// property; F1 opens that topic, or the main window's when the window has none.
#pragma once

namespace kobarin {

inline constexpr int kHelpMain = 10000;
inline constexpr int kHelpOptions = 10002;
inline constexpr int kHelpKeyList = 10003;
inline constexpr int kHelpHistory = 10004;
inline constexpr int kHelpLoan = 10005;
inline constexpr int kHelpConversion = 10006;
inline constexpr int kHelpHex = 10007;
inline constexpr int kHelpDateTime = 10008;
inline constexpr int kHelpTriangle = 10009;
inline constexpr int kHelpOptionsDisplay = 10011;
inline constexpr int kHelpOptionsCalc = 10012;
inline constexpr int kHelpOptionsOther = 10013;
inline constexpr int kHelpTape = 10014;
inline constexpr int kHelpOptionsFont = 10032;
inline constexpr int kHelpOptionsSkin = 10053;

}  // namespace kobarin
