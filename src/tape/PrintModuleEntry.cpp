// The print module (libkobarin_print.so): the print dialog and the printer, the part of
// printing that needs Qt's print support. Loaded by PrintModule.cpp on the first print.
#include <QPrintDialog>
#include <QPrinter>

#include "PrintModule.h"

extern "C" Q_DECL_EXPORT int kobarin_print_pages(QWidget* parent, const QString& title,
                                                 const QString& docName,
                                                 bool (*draw)(void*, QPagedPaintDevice&),
                                                 void* context) {
  using kobarin::PrintOutcome;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(docName);
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(title);
  if (dialog.exec() != QDialog::Accepted) return static_cast<int>(PrintOutcome::Cancelled);
  return static_cast<int>(draw(context, printer) ? PrintOutcome::Printed : PrintOutcome::Failed);
}
