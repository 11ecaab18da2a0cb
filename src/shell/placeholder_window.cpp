#include "shell/placeholder_window.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavro {

PlaceholderWindow::PlaceholderWindow(const QString& name, const QString& tag, QWidget* parent)
    : QWidget(parent) {
    setObjectName(name);
    setProperty("Tag", tag);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(name, this);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    layout->addWidget(label);
    resize(480, 320);
}

}  // namespace tavro
