/*
 * Builds the InitSave window's four buttons in one column and connects each to its InitSave
 * command. All four are enabled or disabled together from the model's buttons_enabled whenever the
 * model reports a change. A language pass recaptions the buttons, widens any whose caption needs
 * it, and refits the window.
 */
#include "setup/ui/init_save_window.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "platform/fit_to_texts.h"
#include "setup/init_save.h"

namespace tavro {
namespace {

// The designed button width and window size are floors: captions in a wider font can only make
// them larger.
const int button_width = tw(1695);
const QSize designed_size(tw(2640), tw(3090));

}  // namespace

InitSaveWindow::InitSaveWindow(InitSave& model, QWidget* parent)
    : SetupWindow(QStringLiteral("InitSave"), parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    // b is a reference to the member pointer, so the loop creates each widget straight into
    // Command1 to Command4.
    struct Button {
        QPushButton*& b;
        const char* name;
        const char* tag;
        std::function<void()> click;
    };
    const Button buttons[] = {{Command1, "Command1", "存储控制参数/Save Control Parameters",
                               [this] { model_.save_control(); }},
                              {Command2, "Command2", "存储电机参数/Save Motor Parameters",
                               [this] { model_.save_motor(); }},
                              {Command3, "Command3", "初始化控制参数/Init Control Parameters",
                               [this] { model_.init_control(); }},
                              {Command4, "Command4", "重启/Reboot", [this] { model_.reboot(); }}};
    for (const Button& d : buttons) {
        d.b = new QPushButton(this);
        d.b->setObjectName(d.name);
        d.b->setMinimumSize(button_width, tw(525));
        tagged(d.b, d.tag);
        layout->addWidget(d.b);
        connect(d.b, &QPushButton::clicked, this, d.click);
    }
    resize(designed_size);
    connect(&model_, &InitSave::changed, this, &InitSaveWindow::refresh_view);
    change_my_language();
    // Sets the enabled state from the model once, since no changed signal may arrive before the
    // first show.
    refresh_view();
}

void InitSaveWindow::change_my_language() {
    apply_lang_tags();
    // At least the laid-out width, more where a caption needs it in the current font.
    for (QPushButton* b : {Command1, Command2, Command3, Command4})
        b->setMinimumWidth(std::max(button_width, b->sizeHint().width()));
    fit_to_texts(this, designed_size);
}

void InitSaveWindow::refresh_view() {
    for (QPushButton* b : {Command1, Command2, Command3, Command4})
        b->setEnabled(model_.buttons_enabled);
}

}  // namespace tavro
