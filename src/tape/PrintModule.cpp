#include "PrintModule.h"

#include "Modules.h"

namespace kobarin {

PrintOutcome PrintPages(QWidget* parent, const QString& title, const QString& docName,
                        const std::function<bool(QPagedPaintDevice&)>& draw) {
  static const auto print =
      reinterpret_cast<PrintPagesFn>(ModuleFunction(kPrintModuleName, kPrintPagesSymbol));
  if (!print) return PrintOutcome::Unavailable;
  using Draw = std::function<bool(QPagedPaintDevice&)>;
  const int outcome = print(
      parent, title, docName,
      [](void* context, QPagedPaintDevice& device) {
        return (*static_cast<const Draw*>(context))(device);
      },
      const_cast<Draw*>(&draw));
  return static_cast<PrintOutcome>(outcome);
}

}  // namespace kobarin
