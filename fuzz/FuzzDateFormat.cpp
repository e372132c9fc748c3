// The date format language of the date and time window (FormatDateTimeEx): any format, any
// moment from 0001-01-01 to 9999-12-31, regional formats nested in it, and era tables read
// from locale era data.
#include <chrono>
#include <cstdint>

#include "DateTimeCalcCore.h"
#include "FuzzCommon.h"
#include "Nengo.h"

using namespace kobarin;
using namespace kobarin::fuzz;
using namespace std::chrono;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  static const TDateTime kFirst{sys_days{year{1} / 1 / 1}};
  static const TDateTime kDayZeroTime{kDayZero};
  static const std::int64_t kSpan =
      (TDateTime{sys_days{year{10000} / 1 / 1}} - kFirst).count();  // milliseconds
  const std::uint8_t when = in.Byte();
  TDateTime t;
  if (when < 3) {
    // The moments around the day the era specifiers change their reading.
    t = kDayZeroTime + milliseconds{when - 1};
  } else {
    t = kFirst + milliseconds{static_cast<std::int64_t>(in.Bits64() % kSpan)};
  }

  TFormatSettings fs = JapaneseFormatSettings();
  fs.eraAbbreviation = in.Range(0, 3);
  bool validInputs = true;
  if (in.Bool()) {
    // Regional formats are formats too, and "c", "t" and "ddddd" call them.
    fs.shortDateFormat = in.Text();
    fs.longTimeFormat = in.Text();
    validInputs = Utf8Chars(fs.shortDateFormat) >= 0 && Utf8Chars(fs.longTimeFormat) >= 0;
  }
  TNengoList eras;
  if (in.Bool()) {
    const std::string entries = in.Text();
    validInputs = validInputs && Utf8Chars(entries) >= 0;
    eras = BuildNengoList(ParseLocaleEras(entries));
  } else {
    eras = BuildNengoList({});
  }
  const std::string format = in.Rest();
  const std::string out = FormatDateTimeEx(format, t, eras, fs);
  if (validInputs && Utf8Chars(format) >= 0 && Utf8Chars(out) < 0)
    Fail("FormatDateTimeEx broke a character of \"" + format + "\"");
  return 0;
}
