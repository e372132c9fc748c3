#include "ConversionCalc.h"

#include <algorithm>
#include <cmath>

#include "Faults.h"
#include "TranslationMark.h"

namespace kobarin {
namespace {

double KelvinToC(double k) {
  return k - 273.15;
}
double CToKelvin(double c) {
  return c + 273.15;
}
double FahrenheitToC(double f) {
  return (f - 32) * 5 / 9;
}
double CToFahrenheit(double c) {
  return c * 9 / 5 + 32;
}
// Rankine and Réaumur go through Fahrenheit, in exactly this order of operations.
double RankineToC(double r) {
  return FahrenheitToC(r - 459.67);
}
double CToRankine(double c) {
  return CToFahrenheit(c) + 459.67;
}
double ReaumurToC(double re) {
  return FahrenheitToC(re * 9 / 4 + 32);
}
double CToReaumur(double c) {
  return (CToFahrenheit(c) - 32) * 4 / 9;
}

std::vector<TConvFamily> BuildFamilies() {
  // The astronomical units and the electronvolt use their exact current definitions.
  constexpr double kAu = 149597870700.0;
  // Marked names are shown translated; the traditional units and the angle and
  // information units read the same in every language.
  return {
      {QT_TRANSLATE_NOOP("ConversionCalc", "長さ"),
       {{QT_TRANSLATE_NOOP("ConversionCalc", "オングストローム"), 1e-10},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ミリミクロン"), 1e-9},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ミクロン"), 1e-6},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ミリメートル"), 0.001},
        {QT_TRANSLATE_NOOP("ConversionCalc", "センチメートル"), 0.01},
        {QT_TRANSLATE_NOOP("ConversionCalc", "デシメートル"), 0.1},
        {QT_TRANSLATE_NOOP("ConversionCalc", "メートル"), 1},
        {QT_TRANSLATE_NOOP("ConversionCalc", "デカメートル"), 10},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ヘクトメートル"), 100},
        {QT_TRANSLATE_NOOP("ConversionCalc", "キロメートル"), 1000},
        {QT_TRANSLATE_NOOP("ConversionCalc", "メガメートル"), 1000000},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ギガメートル"), 1000000000},
        {QT_TRANSLATE_NOOP("ConversionCalc", "インチ"), 0.0254},
        {QT_TRANSLATE_NOOP("ConversionCalc", "フィート"), 0.3048},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ヤード"), 0.9144},
        {QT_TRANSLATE_NOOP("ConversionCalc", "マイル"), 1609.344},
        {QT_TRANSLATE_NOOP("ConversionCalc", "海里"), 1852},
        {QT_TRANSLATE_NOOP("ConversionCalc", "天文単位"), kAu},
        {QT_TRANSLATE_NOOP("ConversionCalc", "光年"), 9460730472580800.0},
        {QT_TRANSLATE_NOOP("ConversionCalc", "パーセク"), 648000 / 3.14159265358979323846 * kAu},
        {QT_TRANSLATE_NOOP("ConversionCalc", "キュービット"), 0.4572},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ファゾム"), 1.8288},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ファーロング"), 201.168},
        {"Hands", 0.1016},
        {"Paces", 0.762},
        {"Rods", 5.0292},
        {QT_TRANSLATE_NOOP("ConversionCalc", "チェーン"), 20.1168},
        {QT_TRANSLATE_NOOP("ConversionCalc", "リンク"), 0.201168},
        {QT_TRANSLATE_NOOP("ConversionCalc", "パイカ"), 0.0042175176},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ポイント"), 0.0003514598},
        {"丈", 100.0 / 33},
        {"間", 60.0 / 33},
        {"里", 129600.0 / 33},
        {"町", 3600.0 / 33},
        {"尺", 10.0 / 33},
        {"寸", 1.0 / 33},
        {"分", 1.0 / 330},
        {QT_TRANSLATE_NOOP("ConversionCalc", "マイクロメートル"), 1e-6},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ナノメートル"), 1e-9},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ピコメートル"), 1e-12}}},
      {QT_TRANSLATE_NOOP("ConversionCalc", "面積"),
       {{QT_TRANSLATE_NOOP("ConversionCalc", "平方ミリメートル"), 1e-6},
        {QT_TRANSLATE_NOOP("ConversionCalc", "平方センチメートル"), 0.0001},
        {QT_TRANSLATE_NOOP("ConversionCalc", "平方デシメートル"), 0.01},
        {QT_TRANSLATE_NOOP("ConversionCalc", "平方メートル"), 1},
        {QT_TRANSLATE_NOOP("ConversionCalc", "平方デカメートル"), 100},
        {QT_TRANSLATE_NOOP("ConversionCalc", "平方ヘクトメートル"), 10000},
        {QT_TRANSLATE_NOOP("ConversionCalc", "平方キロメートル"), 1000000},
        {QT_TRANSLATE_NOOP("ConversionCalc", "平方インチ"), 0.00064516},
        {QT_TRANSLATE_NOOP("ConversionCalc", "平方フィート"), 0.09290304},
        {QT_TRANSLATE_NOOP("ConversionCalc", "平方ヤード"), 0.83612736},
        {QT_TRANSLATE_NOOP("ConversionCalc", "平方マイル"), 2589988.110336},
        {QT_TRANSLATE_NOOP("ConversionCalc", "エーカー"), 4046.8564224},
        {QT_TRANSLATE_NOOP("ConversionCalc", "センタール"), 1},
        {QT_TRANSLATE_NOOP("ConversionCalc", "アール"), 100},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ヘクタール"), 10000},
        {"SquareRods", 25.29285264},
        {"町", 9917.355371900827},
        {"反", 991.7355371900826},
        {"畝", 99.17355371900827},
        {"坪", 3.3057851239669422}}},
      {QT_TRANSLATE_NOOP("ConversionCalc", "体積"),
       {{QT_TRANSLATE_NOOP("ConversionCalc", "立方ミリメートル"), 1e-9},
        {QT_TRANSLATE_NOOP("ConversionCalc", "立方センチ"), 1e-6},
        {QT_TRANSLATE_NOOP("ConversionCalc", "立方デシメートル"), 0.001},
        {QT_TRANSLATE_NOOP("ConversionCalc", "立方メートル"), 1},
        {QT_TRANSLATE_NOOP("ConversionCalc", "立方デカメートル"), 1000},
        {QT_TRANSLATE_NOOP("ConversionCalc", "立方ヘクトメートル"), 1000000},
        {QT_TRANSLATE_NOOP("ConversionCalc", "立方キロメートル"), 1000000000},
        {QT_TRANSLATE_NOOP("ConversionCalc", "立方インチ"), 0.000016387064},
        {QT_TRANSLATE_NOOP("ConversionCalc", "立方フィート"), 0.028316846592},
        {QT_TRANSLATE_NOOP("ConversionCalc", "立方ヤード"), 0.764554857984},
        {QT_TRANSLATE_NOOP("ConversionCalc", "立方マイル"), 4168181825.4405794},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ミリリットル"), 1e-6},
        {QT_TRANSLATE_NOOP("ConversionCalc", "センチリットル"), 0.00001},
        {QT_TRANSLATE_NOOP("ConversionCalc", "デシリットル"), 0.0001},
        {QT_TRANSLATE_NOOP("ConversionCalc", "リットル"), 0.001},
        {QT_TRANSLATE_NOOP("ConversionCalc", "デカリットル"), 0.01},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ヘクトリットル"), 0.1},
        {QT_TRANSLATE_NOOP("ConversionCalc", "キロリットル"), 1},
        {QT_TRANSLATE_NOOP("ConversionCalc", "エーカーフィート"), 1233.48183754752},
        {QT_TRANSLATE_NOOP("ConversionCalc", "エーカーインチ"), 102.79015312896},
        {"Cords", 3.624556363776},
        {"CordFeet", 0.453069545472},
        {QT_TRANSLATE_NOOP("ConversionCalc", "デシステール"), 0.1},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ステール"), 1},
        {QT_TRANSLATE_NOOP("ConversionCalc", "デカステール"), 10},
        {QT_TRANSLATE_NOOP("ConversionCalc", "液用ガロン"), 0.003785411784},
        {QT_TRANSLATE_NOOP("ConversionCalc", "液用クオート"), 0.000946352946},
        {QT_TRANSLATE_NOOP("ConversionCalc", "液用パイント"), 0.000473176473},
        {"FluidCups", 0.0002365882365},
        {QT_TRANSLATE_NOOP("ConversionCalc", "液用ジル"), 0.00011829411825},
        {QT_TRANSLATE_NOOP("ConversionCalc", "液用オンス"), 0.0000295735295625},
        {"FluidTablespoons", 0.00001478676478125},
        {"FluidTeaspoons", 4.92892159375e-6},
        {QT_TRANSLATE_NOOP("ConversionCalc", "穀用ガロン"), 0.00440488377086},
        {QT_TRANSLATE_NOOP("ConversionCalc", "穀用クオート"), 0.001101220942715},
        {QT_TRANSLATE_NOOP("ConversionCalc", "穀用パイント"), 0.0005506104713575},
        {"DryPecks", 0.00880976754172},
        {"DryBuckets", 0.01761953508344},
        {QT_TRANSLATE_NOOP("ConversionCalc", "穀用ブッシェル"), 0.03523907016688},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ガロン(英)"), 0.00454609},
        {"UKPottle", 0.002273045},
        {QT_TRANSLATE_NOOP("ConversionCalc", "クオート(英)"), 0.0011365225},
        {QT_TRANSLATE_NOOP("ConversionCalc", "パイント(英)"), 0.00056826125},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ジル(英)"), 0.0001420653125},
        {QT_TRANSLATE_NOOP("ConversionCalc", "オンス(英)"), 0.0000284130625},
        {"UKPecks", 0.00909218},
        {"UKBuckets", 0.01818436},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ブッシェル(英)"), 0.03636872},
        {"石", 0.18039068369646882},
        {"斗", 0.01803906836964688},
        {"升", 0.0018039068369646882},
        {"合", 0.00018039068369646882}}},
      {QT_TRANSLATE_NOOP("ConversionCalc", "質量"),
       {{QT_TRANSLATE_NOOP("ConversionCalc", "ナノグラム"), 1e-9},
        {QT_TRANSLATE_NOOP("ConversionCalc", "マイクログラム"), 1e-6},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ミリグラム"), 0.001},
        {QT_TRANSLATE_NOOP("ConversionCalc", "センチグラム"), 0.01},
        {QT_TRANSLATE_NOOP("ConversionCalc", "デシグラム"), 0.1},
        {QT_TRANSLATE_NOOP("ConversionCalc", "グラム"), 1},
        {QT_TRANSLATE_NOOP("ConversionCalc", "デカグラム"), 10},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ヘクトグラム"), 100},
        {QT_TRANSLATE_NOOP("ConversionCalc", "キログラム"), 1000},
        {QT_TRANSLATE_NOOP("ConversionCalc", "メートルトン"), 1000000},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ドラム"), 1.7718451953125},
        {QT_TRANSLATE_NOOP("ConversionCalc", "グレイン"), 0.06479891},
        {QT_TRANSLATE_NOOP("ConversionCalc", "トン"), 907184.74},
        {QT_TRANSLATE_NOOP("ConversionCalc", "英トン"), 1016046.9088},
        {QT_TRANSLATE_NOOP("ConversionCalc", "オンズ"), 28.349523125},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ポンド"), 453.59237},
        {"Stones", 6350.29318},
        {"貫", 3750},
        {"匁", 3.75},
        {"斥", 600}}},
      {QT_TRANSLATE_NOOP("ConversionCalc", "温度"),
       {{QT_TRANSLATE_NOOP("ConversionCalc", "摂氏"), 1},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ケルビン"), 1, KelvinToC, CToKelvin},
        {QT_TRANSLATE_NOOP("ConversionCalc", "華氏"), 1, FahrenheitToC, CToFahrenheit},
        {"Rankine", 1, RankineToC, CToRankine},
        {QT_TRANSLATE_NOOP("ConversionCalc", "列氏"), 1, ReaumurToC, CToReaumur}}},
      {QT_TRANSLATE_NOOP("ConversionCalc", "角度"),
       {{"Rad", 1},
        {"Deg", 0.017453292519943295},
        {"Grad", 0.015707963267948967},
        {"Cycle", 6.283185307179586}}},
      {QT_TRANSLATE_NOOP("ConversionCalc", "情報量"),
       {{"bit", 1.0 / (1 << 23)},
        {"Byte", 1.0 / (1 << 20)},
        {"KB", 0.0009765625},
        {"MB", 1},
        {"GB", 1024},
        {"TB", 1048576},
        {"PB", 1073741824}}},
      {QT_TRANSLATE_NOOP("ConversionCalc", "圧力"),
       {{QT_TRANSLATE_NOOP("ConversionCalc", "メガパスカル"), 1000000},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ヘクトパスカル"), 100},
        {QT_TRANSLATE_NOOP("ConversionCalc", "パスカル"), 1},
        {QT_TRANSLATE_NOOP("ConversionCalc", "気圧"), 101325},
        {QT_TRANSLATE_NOOP("ConversionCalc", "水銀柱メートル"), 133322.36842105264},
        {QT_TRANSLATE_NOOP("ConversionCalc", "水銀柱ミリメートル"), 133.32236842105263},
        {QT_TRANSLATE_NOOP("ConversionCalc", "水柱メートル"), 9806.65},
        {QT_TRANSLATE_NOOP("ConversionCalc", "キログラムパー平方センチ"), 98066.5}}},
      {QT_TRANSLATE_NOOP("ConversionCalc", "速さ・速度"),
       {{QT_TRANSLATE_NOOP("ConversionCalc", "センチメートル毎秒"), 0.036},
        {QT_TRANSLATE_NOOP("ConversionCalc", "メートル毎秒"), 3.6},
        {QT_TRANSLATE_NOOP("ConversionCalc", "メートル毎分"), 0.06},
        {QT_TRANSLATE_NOOP("ConversionCalc", "キロメートル毎時"), 1},
        {QT_TRANSLATE_NOOP("ConversionCalc", "フィート毎秒"), 1.0972800000000011},
        {QT_TRANSLATE_NOOP("ConversionCalc", "フィート毎分"), 0.01828800000000002},
        {QT_TRANSLATE_NOOP("ConversionCalc", "マイル毎時"), 1.6093439999999999},
        {QT_TRANSLATE_NOOP("ConversionCalc", "ノット"), 1.852}}},
      {QT_TRANSLATE_NOOP("ConversionCalc", "エネルギー"),
       {{QT_TRANSLATE_NOOP("ConversionCalc", "ジュール"), 1},
        {QT_TRANSLATE_NOOP("ConversionCalc", "キロワット時"), 3600000},
        {QT_TRANSLATE_NOOP("ConversionCalc", "電子ボルト"), 1.602176634e-19},
        {QT_TRANSLATE_NOOP("ConversionCalc", "重量キログラムメートル"), 9.80665},
        {QT_TRANSLATE_NOOP("ConversionCalc", "カロリー"), 4.184},
        {QT_TRANSLATE_NOOP("ConversionCalc", "キログラム(相対論的)"), 89875517873681760.0}}},
  };
}

double ToBase(const TConvUnit& u, double x) {
  return u.toBase ? u.toBase(x) : x * u.factor;
}

double FromBase(const TConvUnit& u, double base) {
  return u.fromBase ? u.fromBase(base) : base / u.factor;
}

}  // namespace

bool ConvUnitNameLess(const std::string& x, const std::string& y) {
  auto key = [](unsigned char c) {
    return c < 0x80 ? static_cast<unsigned>(std::tolower(c)) : static_cast<unsigned>(c);
  };
  return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                      [&](char a, char b) { return key(a) < key(b); });
}

const TConvUnit* TConvFamily::Find(const std::string& unit) const {
  for (const TConvUnit& u : units)
    if (u.name == unit) return &u;
  return nullptr;
}

const std::vector<TConvFamily>& ConvFamilies() {
  static const std::vector<TConvFamily> families = BuildFamilies();
  return families;
}

const TConvFamily* FindConvFamily(const std::string& name) {
  for (const TConvFamily& f : ConvFamilies())
    if (f.name == name) return &f;
  return nullptr;
}

std::vector<std::string> ConvFamilyNames() {
  std::vector<std::string> names;
  for (const TConvFamily& f : ConvFamilies()) names.push_back(f.name);
  return names;
}

std::vector<std::string> ConvUnitNames(const TConvFamily& family) {
  std::vector<std::string> names;
  for (const TConvUnit& u : family.units) names.push_back(u.name);
  std::stable_sort(names.begin(), names.end(), ConvUnitNameLess);
  return names;
}

std::string ConvDefaultUnit(const TConvFamily& family) {
  static const char* const kDefaults[][2] = {{"面積", "平方メートル"},
                                             {"長さ", "メートル"},
                                             {"質量", "グラム"},
                                             {"温度", "摂氏"},
                                             {"体積", "立方メートル"}};
  for (const auto& [f, u] : kDefaults)
    if (family.name == f) return u;
  for (const char* u : {"Rad", "MB", "パスカル", "キロメートル毎時"})
    if (family.Find(u)) return u;
  const auto names = ConvUnitNames(family);
  return names.empty() ? std::string() : names.front();
}

std::optional<double> Convert(const TConvFamily& family, const std::string& from,
                              const std::string& to, double x) {
  const TConvUnit* a = family.Find(from);
  const TConvUnit* b = family.Find(to);
  if (!a || !b) return std::nullopt;
  return FromBase(*b, ToBase(*a, x));
}

std::optional<TConvResult> ConvValueChange(const std::string& family, const std::string& from,
                                           const std::string& to, const std::string& valueText,
                                           const NumberLocale& loc) {
  TConvResult r;
  const std::string clean = StrToNumericalStr(valueText, 15, loc, &r.beeped);
  Value x = 0;
  if (!TryEntryToFloat(clean, x, loc)) x = 0;
  const TConvFamily* f = FindConvFamily(family);
  if (!f) return std::nullopt;
  const auto v = Convert(*f, from, to, static_cast<double>(x));
  if (!v) return std::nullopt;
  r.value = *v;
  r.number = FloatToStr(std::isfinite(*v) ? *v : NaNValue(), loc);
  r.text = r.number + " " + to;
  return r;
}

Value TCoefficientConverter::ReadNormalized(const std::string& text) const {
  if (text.find_first_not_of(' ') == std::string::npos) return 0;
  Value v = 0;
  // What is being typed ("-", "1,", "1e") is no number yet: it stays, and fails for now.
  if (!TryStrToFloat(StrToNumericalStr(text, 15, loc_), v, loc_)) return NaNValue();
  return v;
}

void TCoefficientConverter::CoefficientMemoChange() {
  const Value n1 = ReadNormalized(coefficientText1);
  const Value n2 = ReadNormalized(coefficientText2);
  coefficient_ = n2 == 0 ? NaNValue() : n1 / n2;
  if (std::isinf(coefficient_)) coefficient_ = NaNValue();
  ConvertMemo1Change();
}

void TCoefficientConverter::ConvertMemo1Change() {
  const Value v1 = ReadNormalized(convertText1);
  if (std::isnan(coefficient_) || std::isnan(v1)) {
    convertText2 = FloatToStr(NaNValue(), loc_);
    return;
  }
  const Value v2 = coefficient_ == 0 ? NaNValue() : v1 / coefficient_;
  if (!std::isfinite(v2)) {
    // The division failed: the coefficient is spoiled and the other box stays.
    coefficient_ = NaNValue();
    return;
  }
  convertText2 = FloatToStr(v2, loc_);
}

void TCoefficientConverter::ConvertMemo2Change() {
  const Value v2 = ReadNormalized(convertText2);
  if (std::isnan(v2)) {
    convertText1 = FloatToStr(NaNValue(), loc_);
    return;
  }
  const Value v1 = v2 * coefficient_;
  if (std::isinf(v1)) throw OverflowFault();
  convertText1 = FloatToStr(v1, loc_);
}

std::string TCoefficientConverter::CoefficientLabel() const {
  return kCoefficientLabelPrefix + CoefficientText();
}

std::string TCoefficientConverter::CoefficientText() const {
  return FloatToStr(coefficient_, loc_);
}

const std::string& TCoefficientConverter::BoxText(int tag) const {
  switch (tag) {
    case 1:
      return coefficientText1;
    case 2:
      return coefficientText2;
    case 3:
      return convertText1;
  }
  return convertText2;
}

Value TCoefficientConverter::InputValue(int tag) const {
  Value v = 0;
  if (!TryStrToFloat(BoxText(tag), v, loc_)) return 0;
  return v;
}

}  // namespace kobarin
