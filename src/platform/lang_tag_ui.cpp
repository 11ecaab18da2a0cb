/*
 * Stores each Tag as a dynamic QObject property. It then walks a window's descendants, giving push
 * buttons the two-state rule and the other handled kinds the control rule.
 */
#include "platform/lang_tag_ui.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVariant>

#include "platform/lang_tag.h"

namespace tavro {

void set_tag(QWidget* control, const QString& tag) {
    control->setProperty(lang_tag_property, tag);
}

QString tag_of(const QWidget* control) {
    return control->property(lang_tag_property).toString();
}

void apply_lang_tags(QWidget* window, std::uint8_t lang) {
    // findChildren searches recursively by default, so controls nested in frames and tab pages are
    // reached. The window itself is not in the list.
    for (QWidget* c : window->findChildren<QWidget*>()) {
        const QString tag = tag_of(c);
        if (tag.isEmpty()) continue;
        // Push buttons are checked first because their present text chooses the state. The
        // continue keeps them from also getting the plain control rule.
        if (auto* b = qobject_cast<QPushButton*>(c)) {
            if (const auto t = button_caption(tag, b->text(), lang)) b->setText(*t);
            continue;
        }
        const auto t = control_caption(tag, lang);
        if (!t) continue;
        if (auto* l = qobject_cast<QLabel*>(c))
            l->setText(*t);
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            g->setTitle(*t);
        else if (auto* x = qobject_cast<QCheckBox*>(c))
            x->setText(*t);
        else if (auto* o = qobject_cast<QRadioButton*>(c))
            o->setText(*t);
        else if (auto* tabs = qobject_cast<QTabWidget*>(c); tabs && tabs->currentIndex() >= 0)
            tabs->setTabText(tabs->currentIndex(), *t);
    }
}

}  // namespace tavro
