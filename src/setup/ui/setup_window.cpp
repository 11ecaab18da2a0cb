/*
 * Holds the tagged controls and the twip geometry that the setup and service windows share.
 */
#include "setup/ui/setup_window.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include "platform/language.h"

namespace tavro {

SetupWindow::SetupWindow(const QString& name, QWidget* parent) : WorkspaceWidget(name, parent) {}

// Uses the parent widget, the frame, when there is one, else the window itself.
bool SetupWindow::frame_shown() const {
    const QWidget* frame = parentWidget() ? parentWidget() : this;
    return frame->isVisible();
}

void SetupWindow::apply_lang_tags() {
    setWindowTitle(lang_tag_text(lang_tag()));
    // Each tagged widget gets its text by type; a widget that is not a button, group box or label
    // is skipped.
    for (const auto& [w, tag] : tags_) {
        const QString text = lang_tag_text(tag);
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(text);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(text);
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(text);
    }
}

void SetupWindow::place(QWidget* w, int left, int top, int width, int height) {
    // Each of the four values is converted separately with tw.
    w->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

}  // namespace tavro
