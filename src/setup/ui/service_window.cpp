#include "setup/ui/service_window.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>

#include "platform/language.h"

namespace tavro {
namespace {
// "Name (*.ext)|*.ext" -> "Name (*.ext)".
QString qt_filter(const QString& filter) {
    return filter.section('|', 0, 0);
}
}  // namespace

QString lang_half(const QString& tag) {
    return tag.section('\\', 0, 0).section('/', cur_lang == 0 ? 0 : 1, cur_lang == 0 ? 0 : -1);
}

ServiceWindow::ServiceWindow(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    open_file_dialog = [this](const QString& filter, const QString& proposed) {
        return QFileDialog::getOpenFileName(this, QString(), proposed, qt_filter(filter));
    };
    save_file_dialog = [this](const QString& filter) {
        return QFileDialog::getSaveFileName(this, QString(), QString(), qt_filter(filter));
    };
}

void ServiceWindow::set_tag(QWidget* w, const QString& tag) {
    w->setProperty("Tag", tag);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(lang_half(tag));
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(lang_half(tag));
}

void ServiceWindow::apply_lang_tags() {
    setWindowTitle(lang_half(tag_));
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString tag = w->property("Tag").toString();
        if (!tag.isEmpty()) set_tag(w, tag);
    }
}

}  // namespace tavro
