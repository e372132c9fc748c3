#include "KeyCustomCore.h"

#include <algorithm>

namespace kobarin {

namespace {

// The tax rows carry the labels their codes have everywhere else (税込 is $60).
constexpr std::array<TKeyCustomRow, kKeyCustomRowCount> kRows = {{
    {"C", 0x01, "Clear"},
    {"CE", 0x02, "ClearEntry"},
    {"CE/C", 0x03, "CEC"},
    {"x^y", 0x09, "Power"},
    {"n乗根", 0x0A, "RootOf"},
    {"%", 0x22, "Percent"},
    {"M+", 0x23, "MemPlus"},
    {"M-", 0x24, "MemMinus"},
    {"MR/MC", 0x25, "MRC"},
    {"MC", 0x26, "MemClear"},
    {"MS", 0x27, "MemSave"},
    {"Back", 0x30, "Back"},
    {"+/-", 0x32, "PlusMinus"},
    {"√", 0x40, "Sqrt"},
    {"Sin", 0x41, "Sin"},
    {"Cos", 0x42, "Cos"},
    {"Tan", 0x43, "Tan"},
    {"ArcSin", 0x44, "ArcSin"},
    {"ArcCos", 0x45, "ArcCos"},
    {"ArcTan", 0x46, "ArcTan"},
    {"Sinh", 0x47, "Sinh"},
    {"Cosh", 0x48, "Cosh"},
    {"Tanh", 0x49, "Tanh"},
    {"ArcSinh", 0x4A, "ArcSinh"},
    {"ArcCosh", 0x4B, "ArcCosh"},
    {"ArcTanh", 0x4C, "ArcTanh"},
    {"Ln", 0x4D, "Ln"},
    {"Log", 0x4E, "Log"},
    {"10^X", 0x53, "10Power"},
    {"Int", 0x50, "Int"},
    {"Frac", 0x51, "Frac"},
    {"Exp", 0x52, "Exp"},
    {"Pi", 0x54, "Pi"},
    {"2Pi", 0x55, "2Pi"},
    {"MU (粗利)", 0x0B, "MarkUp"},
    {"税込", 0x60, "TaxInc"},
    {"税抜", 0x61, "TaxDed"},
    {"税", 0x62, "TaxIncTax"},
    {"Dat", 0xF0, "Dat"},
    {"+", 0x05, "Add"},
    {"-", 0x06, "Subtract"},
    {"*", 0x07, "Multiply"},
    {"/", 0x08, "Divide"},
    {"=", 0x04, "Equal"},
    {"9", 0x19, "9"},
    {"8", 0x18, "8"},
    {"7", 0x17, "7"},
    {"6", 0x16, "6"},
    {"5", 0x15, "5"},
    {"4", 0x14, "4"},
    {"3", 0x13, "3"},
    {"2", 0x12, "2"},
    {"1", 0x11, "1"},
    {"0", 0x10, "0"},
    {".", 0x21, "Decimal"},
    {"00", 0x1A, "00"},
    {"000", 0x1B, "000"},
    {"nPr", 0x0C, "nPr"},
    {"nCr", 0x0D, "nCr"},
    {"nHr", 0x0E, "nHr"},
    {"mod", 0x0F, "mod"},
    {"n!", 0x56, "Fact"},
    {"X^2", 0x57, "Sqr"},
    {"1/x", 0x58, "Reciprocal"},
    {"(", 0x1D, "LParen"},
    {")", 0x1E, "RParen"},
    {"Rand", 0x59, "Random"},
    {"Log2", 0x5A, "Log2"},
    {"DMS", 0x5B, "DegToDMS"},
    {"Deg", 0x5C, "DMSToDeg"},
    {"LogN", 0x2A, "LogN"},
    {"ArcCot", 0x34, "ArcCot"},
    {"ArcCotH", 0x35, "ArcCotH"},
    {"ArcCsc", 0x36, "ArcCsc"},
    {"ArcCscH", 0x37, "ArcCscH"},
    {"ArcSec", 0x38, "ArcSec"},
    {"ArcSecH", 0x39, "ArcSecH"},
    {"Cot", 0x3A, "Cot"},
    {"CotH", 0x3B, "CotH"},
    {"Csc", 0x3C, "Csc"},
    {"CscH", 0x3D, "CscH"},
    {"Sec", 0x3E, "Sec"},
    {"SecH", 0x3F, "SecH"},
    {"2^X", 0x5D, "2Power"},
    {"E", 0x71, "E"},
    {"Ans", 0x72, "Ans"},
    {"F-E", 0xF2, "FE"},
    {"前の履歴", 0xE0, "Pred"},
    {"次の履歴", 0xE1, "Succ"},
    {"履歴の先頭", 0xDE, "FirstRec"},
    {"履歴の最後", 0xDF, "LastRec"},
    {"←", 0xE2, "Left"},
    {"→", 0xE3, "Right"},
    {"左選択", 0xE4, "SelLeft"},
    {"右選択", 0xE5, "SelRight"},
    {"Home", 0xE6, "Home"},
    {"End", 0xE7, "End"},
    {"GT", 0x33, "GT"},
    {"税込2", 0x66, "TaxInc2"},
    {"税抜2", 0x67, "TaxDed2"},
    {"税2", 0x68, "TaxIncTax2"},
    {"前の手順", 0xF4, "TapeBack"},
    {"次の手順", 0xF5, "TapeForward"},
    {"訂正", 0xF6, "TapeCorrect"},
    {"検算", 0xF7, "TapeCheck"},
    {"計算テープ", 0xF8, "TapeWindow"},
    {"加算モード", 0xFA, "AddMode"},
}};

constexpr ShortCut kForbidden[] = {scCtrl | 'X', scCtrl | 'C', scCtrl | 'V', scAlt | 0x73, 0x90};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

const std::array<TKeyCustomRow, kKeyCustomRowCount>& KeyCustomRows() {
  return kRows;
}

int KeyCustomRowOf(DKCode code) {
  static const std::array<int, 256> rowOf = [] {
    std::array<int, 256> r;
    r.fill(-1);
    for (int i = 0; i < kKeyCustomRowCount; ++i) r[kRows[static_cast<std::size_t>(i)].code] = i;
    return r;
  }();
  return rowOf[code];
}

std::string HotKeyFieldName(int field, const TKeyCustomRow& row) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string name = "HotKey" + std::to_string(field) + "_";
  name += kHex[row.code >> 4];
  name += kHex[row.code & 15];
  return name + "DK_" + row.name;
}

DKCode HotKeyFieldCode(std::string_view name) {
  if (name.size() < 10 || name.substr(0, 6) != "HotKey") return 0;
  const int hi = HexDigit(name[8]), lo = HexDigit(name[9]);
  if (hi < 0 || lo < 0) return 0;
  return static_cast<DKCode>(hi * 16 + lo);
}

THotKeyFields PlaceKeyList(const TKobarinKeyList& list) {
  THotKeyFields fields{};
  for (const TKobarinKey& k : list) {
    if (k.ShortCut == 0) continue;
    const int row = KeyCustomRowOf(k.DKCode);
    if (row < 0) continue;
    auto& pair = fields[static_cast<std::size_t>(row)];
    if (pair[0] == 0)
      pair[0] = k.ShortCut;
    else if (pair[1] == 0)
      pair[1] = k.ShortCut;
  }
  return fields;
}

int FilledFieldCount(const THotKeyFields& fields) {
  int n = 0;
  for (const auto& pair : fields) n += (pair[0] != 0) + (pair[1] != 0);
  return n;
}

TKobarinKeyList FieldsToKeyList(const THotKeyFields& fields) {
  TKobarinKeyList list{};
  std::size_t n = 0;
  for (std::size_t row = 0; row < fields.size(); ++row)
    for (ShortCut sc : fields[row])
      if (sc != 0 && n < list.size()) list[n++] = {sc, kRows[row].code};
  SortKeyList(list);
  return list;
}

bool IsForbiddenShortCut(ShortCut sc) {
  return std::find(std::begin(kForbidden), std::end(kForbidden), sc) != std::end(kForbidden);
}

TKeyListProblem CheckKeyList(const TKobarinKeyList& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TKobarinKey& k = list[i];
    if (IsForbiddenShortCut(k.ShortCut))
      return {TKeyListProblem::Forbidden, k.ShortCut, k.DKCode, 0, 0};
    if (i > 0 && k.ShortCut != 0 && k.ShortCut == list[i - 1].ShortCut)
      return {TKeyListProblem::Doubled, k.ShortCut, k.DKCode, list[i - 1].DKCode, 0};
  }
  return {};
}

TKeyListProblem CheckFields(const THotKeyFields& fields, TKobarinKeyList& list) {
  const int count = FilledFieldCount(fields);
  list = FieldsToKeyList(fields);
  if (count > kKeyListSize) return {TKeyListProblem::TooMany, 0, 0, 0, count};
  return CheckKeyList(list);
}

bool IsExtendedKey(ShortCut sc) {
  const int vk = sc & 0xFF;
  return (vk >= 0x21 && vk <= 0x28) || vk == 0x2D || vk == 0x2E || vk == 0x6F || vk == 0x90;
}

std::string HotKeyText(ShortCut sc, bool jp) {
  if (sc == 0) return {};
  const int vk = sc & 0xFF;
  if (vk >= 0x60 && vk <= 0x69) {
    // The prefixes alone: the text of the modifiers with no key.
    return ShortCutToText(static_cast<ShortCut>(sc & 0xFF00), jp) + "Num " +
           static_cast<char>('0' + vk - 0x60);
  }
  return ShortCutToText(sc, jp);
}

}  // namespace kobarin
