#include "setup/ui/setup_window.h"

#include <QMouseEvent>

#include "platform/language.h"

namespace tavro {

QString caption_of_tag(const QString& tag, const QString& current) {
    const QString lang_tag = tag.section('\\', 0, 0);
    if (!lang_tag.contains('/')) return cur_lang == 0 || current.isEmpty() ? lang_tag : current;
    return lang_tag.section('/', cur_lang == 0 ? 0 : 1, cur_lang == 0 ? 0 : -1);
}

void caption_from_tag(QWidget* w) {
    const QString tag = w->property("Tag").toString();
    if (tag.isEmpty()) return;
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(caption_of_tag(tag, label->text()));
    else if (w->metaObject()->indexOfProperty("title") >= 0)
        w->setProperty("title", caption_of_tag(tag, w->property("title").toString()));
    else if (w->metaObject()->indexOfProperty("text") >= 0)
        w->setProperty("text", caption_of_tag(tag, w->property("text").toString()));
}

SetupWindow::SetupWindow(const char* name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
}

void SetupWindow::caption_from_lang_tag() {
    setWindowTitle(
        caption_of_tag(lang_tag(), windowTitle().isEmpty() ? objectName() : windowTitle()));
}

void ClickPicture::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()))
        emit released();
}

}  // namespace tavro
