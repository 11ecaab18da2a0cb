/*
 * Stands in for a workspace window with a greyed label showing its name. It keeps meindex and
 * must_fresh itself and copies each change to an optional page, so that page's hidden grid stays
 * in step. Polling goes to that page, or nowhere without one.
 */
#include "shell/placeholder_window.h"

#include <QLabel>
#include <QVBoxLayout>

#include "pages/page_row.h"
#include "pages/param_page.h"
#include "pages/ui/param_page_window.h"
#include "platform/language.h"

namespace tavro {

PlaceholderWindow::PlaceholderWindow(const QString& name, const QString& tag, ParamPage* page,
                                     PageWriter* writer, QWidget* parent)
    : QWidget(parent), tag_(tag), page_(page) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(name, this);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    layout->addWidget(label);
    resize(480, 320);
    // Embedding needs both page and writer; without a page, polled() returns null as well.
    if (page_ && writer) ParamPageWindow::embed_hidden(*page_, *writer, this);
}

void PlaceholderWindow::set_meindex(std::uint8_t i) {
    meindex_ = i;
    if (page_) page_->meindex = i;
}

void PlaceholderWindow::set_must_fresh(bool on) {
    must_fresh_ = on;
    if (page_) page_->set_must_fresh(on);
}

void PlaceholderWindow::change_my_language() {
    // Only a tag whose part before the first backslash holds a slash gets a translated title:
    // "A/B\C" does, while "Alarm" keeps its title, or takes the object name when none was set.
    if (tag_.section(u'\\', 0, 0).contains(u'/'))
        setWindowTitle(lang_tag_text(tag_));
    else if (windowTitle().isEmpty())
        setWindowTitle(objectName());
    // The hidden page grid it carries follows the language like any page's.
    if (page_) page_->apply_language(cur_lang);
}

void PlaceholderWindow::pre_step(PreStep step) {
    switch (step) {
        case PreStep::tab_write:
            // Preselects the transfer window's tab; browse and none keep the last choice.
            SSTab1_Tab = 0;
            break;
        case PreStep::tab_read:
            SSTab1_Tab = 1;
            break;
        case PreStep::browse:
        case PreStep::none:
            break;
    }
}

PolledWindow* PlaceholderWindow::polled() {
    return page_;
}

}  // namespace tavro
