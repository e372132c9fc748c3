// The common (business) input method: a left-to-right register machine with
// constant calculation, percent, mark-up, memory, grand total and tax keys.
#include <cmath>
#include <utility>

#include "Arithmetic.h"
#include "DentakuDisplay.h"
#include "Faults.h"
#include "FloatOps.h"
#include "Functions.h"

namespace kobarin {

Value SignCalc(TSign sign, Value x, Value y) {
  switch (sign) {
    case TSign::Plus:
      return DecimalCalc(DecimalOp::Add, x, y);
    case TSign::Minus:
      return DecimalCalc(DecimalOp::Subtract, x, y);
    case TSign::Times:
      return DecimalCalc(DecimalOp::Multiply, x, y);
    case TSign::Division:
      return DecimalCalc(DecimalOp::Divide, x, y);
    case TSign::ExtMod:
      return DecimalCalc(DecimalOp::Remainder, x, y);
    case TSign::siPower:
      return PowerCalc(x, y);
    case TSign::siRootOf:
      return RootCalc(x, y);
    case TSign::nPr:
      return PermutationCalc(x, y);
    case TSign::nCr:
      return CombinationCalc(x, y);
    case TSign::nHr:
      return RepeatedCombinationCalc(x, y);
    case TSign::siLogN:
      return LogNCalc(x, y);
    case TSign::None:
    case TSign::MarkUp:
      break;
  }
  return NaNValue();
}

Value PercentCalc(TSign sign, Value x, Value y) {
  switch (sign) {
    case TSign::Plus:
      return DecimalCalc(DecimalOp::Add, x, CheckedMul(x, CheckedDiv(y, 100)));
    case TSign::Minus:
      return DecimalCalc(DecimalOp::Subtract, x, CheckedMul(x, CheckedDiv(y, 100)));
    case TSign::Times:
      return DecimalCalc(DecimalOp::Multiply, x, CheckedDiv(y, 100));
    case TSign::Division:
      return CheckedMul(CheckedDiv(x, y), 100);
    case TSign::MarkUp:
      return CheckedDiv(x, 1 - CheckedDiv(y, 100));
    default:
      return NaNValue();
  }
}

Value TDentakuDisplay::CallFunction(int code, Value x) {
  FunctionContext ctx;
  ctx.angleUnit = AngleUnit;
  ctx.taxRates = TaxRates;
  ctx.taxRates2 = TaxRates2;
  ctx.ans = Ans;
  ctx.originalValue = OriginalValue;
  ctx.precision = FPrecision;
  ctx.locale = locale_;
  ctx.roundResult = [this](Value x) { return RoundResult(x); };
  ctx.random32 = [this] { return NextRandom(); };
  return FunctionCalc(code, x, ctx);
}

void TDentakuDisplay::CompleteResult() {
  SetValueExt(RoundResult(FValueExt));
  Ans = FValueExt;
  DecimalDigits sum;
  bool known;
  const Value total = DecimalCalc(DecimalOp::Add, FvalGT, FValueExt, totalDigits_.For(FvalGT),
                                  valueDigits_.For(FValueExt), &sum, &known);
  SetGrandTotal(total, known ? &sum : nullptr);
}

void TDentakuDisplay::EntryToHundredths() {
  const std::string& sep = locale_.decimalSep;
  if (FValueStr.find(sep) != std::string::npos || FValueStr.find('E') != std::string::npos)
    return;  // a typed point (or exponent) says where the point is
  const bool negative = !FValueStr.empty() && FValueStr[0] == '-';
  std::string digits = FValueStr.substr(negative ? 1 : 0);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  digits.insert(digits.size() - 2, sep);
  Value v;
  if (!TryEntryToFloat((negative ? "-" : "") + digits, v, locale_)) return;
  SetValueExt(v);
  (PointVariable == TPointVariable::PoEnza ? Enza : Hienza) = FValueExt;
  entryCounted_ = true;
  countedText_ = caption_;
  countedValue_ = FValueExt;
}

void TDentakuDisplay::CommonKey(DKCode key) {
  const bool typed = typedEntry_ && !TisuClear;
  typedEntry_ = false;
  if (typed && AddMode) {
    // Which amounts are added or subtracted: a first operand before + or -, a second one of a
    // pending + or - completed by +, -, "=" or a memory key, and the left operand of a
    // constant addition repeated by "=". Factors and divisors stay as keyed.
    const bool addSign = Sign == TSign::Plus || Sign == TSign::Minus;
    const bool second = PointVariable == TPointVariable::PoEnza && Key2 != dk::Equal;
    bool addend = false;
    if (key == dk::Add || key == dk::Subtract) {
      addend = !second || addSign;
    } else if (key == dk::Equal) {
      addend = addSign;
    } else if (key == dk::MemPlus || key == dk::MemMinus) {
      addend = !second || addSign;
    }
    if (addend) EntryToHundredths();
  }
  switch (key) {
    case dk::Clear:
      VariableClear();
      break;
    case dk::ClearEntry:
      SetValueStr("0");
      break;
    case dk::CEC:
      if (Key2 == dk::CEC || TisuClear) {
        VariableClear();
      } else {
        SetValueStr("0");
      }
      break;
    case dk::Equal:
    case dk::Percent:
      CommonCompletion(key);
      break;
    case dk::LParen:
    case dk::RParen:
      host_->Beep();
      return;
    case dk::MemPlus:
    case dk::MemMinus:
    case dk::MRC:
    case dk::MemClear:
    case dk::MemSave:
      CommonMemoryKey(key);
      break;
    case dk::Back:
      BackSpace();
      typedEntry_ = typed;
      break;
    case dk::PlusMinus:
      if (InExponentEntry()) {
        ToggleExponentSign();
      } else {
        const Value a = FValueExt;
        if (TisuClear) {
          SetValueExt(CallFunction(dk::PlusMinus, a));
          // The canonical text's point goes, so that a following back space edits digits.
          const std::string& sep = locale_.decimalSep;
          if (FValueStr.size() > sep.size() &&
              FValueStr.compare(FValueStr.size() - sep.size(), sep.size(), sep) == 0)
            FValueStr.resize(FValueStr.size() - sep.size());
        } else {
          // A number being typed keeps every typed character ("5.0" becomes "-5.0").
          ToggleEntrySign();
          typedEntry_ = typed;
        }
        host_->OnCommonCalculate(FValueExt, a, NaNValue(), dk::PlusMinus, TOutSign::Other);
      }
      break;
    case dk::GT:
      if (Key2 == dk::GT) {
        SetvalGT(0);
      } else {
        SetValueExt(FvalGT);
      }
      break;
    case dk::FirstRec:
    case dk::LastRec:
    case dk::Pred:
    case dk::Succ:
      HistoryStep(key);
      break;
    case dk::Dat:
      host_->OnCommonCalculate(FValueExt, NaNValue(), NaNValue(), dk::Dat, TOutSign::Other);
      break;
    case dk::FE:
      Emode = !Emode;
      Redisplay();
      break;
    default:
      if (IsOperatorKey(key)) {
        if (!CommonOperator(key)) return;
      } else if ((key >= dk::Digit0 && key <= dk::TripleZero) || key == dk::Decimal ||
                 key == dk::E) {
        NumberEntry(key);
        typedEntry_ = !TisuClear;
      } else if ((key >= 52 && key <= 93 && key != 79) || key == dk::Ans) {
        const Value a = FValueExt;
        SetValueExt(CallFunction(key, a));
        host_->OnCommonCalculate(FValueExt, a, NaNValue(), key, TOutSign::Other);
      } else if (IsTaxKey(key)) {
        CommonTaxKey(key);
      }
      break;
  }
  if (key == dk::GT || (key >= 52 && key <= 99) || (key >= 102 && key <= 105) || key == dk::Ans)
    TisuClear = true;
  if (PointVariable == TPointVariable::PoEnza) {
    Enza = FValueExt;
  } else {
    Hienza = FValueExt;
  }
}

bool TDentakuDisplay::CommonOperator(DKCode key) {
  if (!IsOperatorKey(Key2)) {
    if (Key2 == dk::Equal) PointVariable = TPointVariable::PoHienza;
    if (PointVariable == TPointVariable::PoHienza) {
      PointVariable = TPointVariable::PoEnza;
      TisuClear = true;
    } else {
      // A pending mark-up is completed only by "%".
      if (Sign == TSign::None || Sign == TSign::MarkUp) return false;
      const Value h = Hienza, e = Enza;
      Hienza = SignCalc(Sign, h, e);
      SetValueExt(Hienza);
      host_->OnCommonCalculate(FValueExt, e, h, SignToDKCode(Sign), TOutSign::Other);
      TisuClear = true;
    }
  }
  Sign = DKCodeToSign(key);
  return true;
}

void TDentakuDisplay::CommonCompletion(DKCode key) {
  if (key == dk::Percent && Key2 == dk::Percent) {
    host_->Beep();
    return;
  }
  const TOutSign outSign = key == dk::Equal ? TOutSign::Equal : TOutSign::Percent;
  const DKCode code = SignToDKCode(Sign);
  // MRC no longer completes a calculation, so there is nothing for a swap to undo here.
  if (Sign == TSign::Times && PointVariable != TPointVariable::PoHienza) std::swap(Hienza, Enza);
  PointVariable = TPointVariable::PoHienza;
  TisuClear = true;
  if (Key2 == dk::Add || Key2 == dk::Subtract) {
    Hienza = 0;
  } else if (Key2 == dk::Divide) {
    Hienza = 1;
  }
  const Value h = Hienza, e = Enza;
  if (key == dk::Equal) {
    if (Sign == TSign::None || Sign == TSign::MarkUp) return;
    SetValueExt(SignCalc(Sign, h, e));
  } else {
    SetValueExt(PercentCalc(Sign, h, e));
  }
  CompleteResult();
  host_->OnCommonCalculate(FValueExt, e, h, code, outSign);
  HistoryStep(key);
}

void TDentakuDisplay::MemoryAction(DKCode key, Value recall) {
  switch (key) {
    case dk::MemPlus:
      SetMemory(DecimalCalc(DecimalOp::Add, FMemory, FValueExt));
      break;
    case dk::MemMinus:
      SetMemory(DecimalCalc(DecimalOp::Subtract, FMemory, FValueExt));
      break;
    case dk::MRC:
    case dk::GT:
      // Pressed twice in a row the register is cleared; the display keeps the value.
      if (Key2 == key) {
        key == dk::GT ? SetvalGT(0) : SetMemory(0);
      } else {
        RecallValue(recall);
      }
      break;
    case dk::MemClear:
      SetMemory(0);
      break;
    case dk::MemSave:
      SetMemory(FValueExt);
      break;
    default:
      break;
  }
  TisuClear = true;
}

void TDentakuDisplay::RecallValue(Value v) {
  switch (CalcOrder) {
    case TCalcOrder::Common:
      SetValueExt(v);
      break;
    case TCalcOrder::InfixNotation:
      InfixRecall(v);
      break;
    case TCalcOrder::clFormula:
      InpValue(v);
      break;
  }
}

void TDentakuDisplay::CommonMemoryKey(DKCode key) {
  // A second operand on the display completes the pending calculation first,
  // whichever key produced it; a memory recall never does.
  if (key != dk::MRC && PointVariable == TPointVariable::PoEnza) CommonCompletion(dk::Equal);
  MemoryAction(key, FMemory);
}

DKCode TDentakuDisplay::TaxCycle(DKCode k) {
  if (k == Key2 && k == Key3 && k == Key4) Key2 = Key3 = Key4 = 0;
  if (k == Key2 && k == Key3) return dk::Original;
  if (k != Key2) return k;
  switch (k) {
    case 96:
    case 99:
      return 98;
    case 97:
    case 98:
      return 99;
    case 102:
    case 105:
      return 104;
    default:  // 103, 104
      return 105;
  }
}

void TDentakuDisplay::CommonTaxKey(DKCode key) {
  const bool firstSet = key <= 99;
  const bool sameSet = firstSet ? (Key2 >= 96 && Key2 <= 99) : (Key2 >= 102 && Key2 <= 105);
  if (!sameSet) OriginalValue = FValueExt;
  const DKCode e = TaxCycle(key);
  SetValueExt(CallFunction(e, OriginalValue));
  if (e != dk::Original)
    host_->OnCommonCalculate(FValueExt, OriginalValue, NaNValue(), e, TOutSign::Other);
}

}  // namespace kobarin
