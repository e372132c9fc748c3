// Pasted text: the clean-up of clipboard text, the tokenizer of formula text, and paste
// followed by "=" in each input method.
#include <cstdint>

#include "FuzzCommon.h"

using namespace kobarin;
using namespace kobarin::fuzz;

namespace {

char Fold(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The position after `name` found in `text` from `from` (letters in any case), or npos.
size_t FindFolded(std::string_view text, std::string_view name, size_t from) {
  for (size_t i = from; i + name.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < name.size() && Fold(text[i + k]) == Fold(name[k])) ++k;
    if (k == name.size()) return i + k;
  }
  return std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  FuzzHost host;
  TDentakuDisplay& calc = CalculatorFromInput(host, in);
  const std::string clip = in.Rest();

  const std::string text = PasteText(clip);
  const long chars = Utf8Chars(text);
  if (chars < 0 || chars > static_cast<int>(kPasteLimit))
    Fail("PasteText gave malformed or long text");
  if (PasteText(text) != text) Fail("PasteText changes its own result");

  TokenList tokens;
  calc.TextToStIn(text, tokens);
  size_t at = 0;
  for (const Token& t : tokens) {
    const DKCode code = calc.StrToDKCode(t.text);
    if (code == 0 || t.tag != KeyClass(code)) Fail("TextToStIn made the token " + t.text);
    // A lone x is the multiplication sign people type.
    const size_t star = t.text == "*" ? FindFolded(text, "x", at) : std::string_view::npos;
    at = FindFolded(text, t.text, at);
    if (star != std::string_view::npos && (at == std::string_view::npos || star < at)) at = star;
    if (at == std::string_view::npos) Fail("the token " + t.text + " is not in the text in order");
  }

  host.SetClipboardText(clip);
  Guarded(calc, "paste", [&] { calc.PasteFromClipboard(); });
  CheckDisplay(calc, "paste");
  CheckFormulaLine(calc, "paste");
  Guarded(calc, "= after paste", [&] { calc.InpDentakuKey(dk::Equal); });
  CheckDisplay(calc, "= after paste");
  return 0;
}
