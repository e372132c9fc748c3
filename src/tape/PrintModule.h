// Printing goes through a module of its own (libkobarin_print.so, with Qt's print support),
// loaded on the first print, so that the calculator starts without the printing libraries.
#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace kobarin {

enum class PrintOutcome { Printed, Cancelled, Failed, Unavailable };

// The module's entry point: asks for a printer in the desktop's print dialog, captioned
// `title`, then has `draw` draw the pages on it; `draw` returns false when the printer fails.
using PrintPagesFn = int (*)(QWidget* parent, const QString& title, const QString& docName,
                             bool (*draw)(void* context, QPagedPaintDevice& device), void* context);
inline constexpr char kPrintPagesSymbol[] = "kobarin_print_pages";
inline constexpr char kPrintModuleName[] = "libkobarin_print.so";

// Prints through the module; Unavailable when it cannot be loaded.
PrintOutcome PrintPages(QWidget* parent, const QString& title, const QString& docName,
                        const std::function<bool(QPagedPaintDevice&)>& draw);

}  // namespace kobarin
