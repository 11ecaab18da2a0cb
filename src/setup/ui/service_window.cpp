/*
 * Supplies the file dialogs of the service windows as replaceable functions, converting the
 * program's filter form to Qt's.
 */
#include "setup/ui/service_window.h"

#include <QFileDialog>

namespace tavro {
namespace {
// "Name (*.ext)|*.ext" -> "Name (*.ext)".
QString qt_filter(const QString& filter) {
    // Keeps the text before the first '|'; a filter without '|' passes unchanged.
    return filter.section('|', 0, 0);
}
}  // namespace

ServiceWindow::ServiceWindow(const QString& name, QWidget* parent) : SetupWindow(name, parent) {
    open_file_dialog = [this](const QString& filter, const QString& proposed) {
        // Opens at `proposed`; the save dialog has no starting name.
        return QFileDialog::getOpenFileName(this, QString(), proposed, qt_filter(filter));
    };
    save_file_dialog = [this](const QString& filter) {
        return QFileDialog::getSaveFileName(this, QString(), QString(), qt_filter(filter));
    };
}

}  // namespace tavro
