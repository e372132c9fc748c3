// The infix and formula input methods. Until their token handling lands they
// share the number entry and clearing keys with the common method.
#include "DentakuDisplay.h"

namespace kobarin {

void TDentakuDisplay::InfixKey(DKCode key) {
  if ((key >= dk::Digit0 && key <= dk::TripleZero) || key == dk::Decimal || key == dk::E) {
    NumberEntry(key);
  } else if (key == dk::Clear) {
    VariableClear();
  } else if (key == dk::Back) {
    BackSpace();
  } else if (key == dk::PlusMinus && InExponentEntry()) {
    ToggleExponentSign();
  } else if (key >= dk::FirstRec && key <= dk::Succ) {
    HistoryStep(key);
  }
}

void TDentakuDisplay::FormulaKey(DKCode key) {
  if (key == dk::Clear) VariableClear();
}

}  // namespace kobarin
