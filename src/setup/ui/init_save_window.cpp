#include "setup/ui/init_save_window.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "setup/init_save.h"

namespace tavro {

InitSaveWindow::InitSaveWindow(InitSave& model, QWidget* parent)
    : SetupWindow(QStringLiteral("InitSave"), parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    struct Button {
        QPushButton*& b;
        const char* name;
        const char* tag;
        void (InitSave::*click)();
    };
    for (const Button& d :
         {Button{Command1, "Command1", "存储控制参数/Save Control Parameters",
                 &InitSave::Command1_Click},
          Button{Command2, "Command2", "存储电机参数/Save Motor Parameters",
                 &InitSave::Command2_Click},
          Button{Command3, "Command3", "初始化控制参数/Init Control Parameters",
                 &InitSave::Command3_Click},
          Button{Command4, "Command4", "重启/Reboot", &InitSave::Command4_Click}}) {
        d.b = new QPushButton(this);
        d.b->setObjectName(d.name);
        d.b->setMinimumSize(113, 35);  // 1695 × 525 twips
        tagged(d.b, d.tag);
        layout->addWidget(d.b);
        connect(d.b, &QPushButton::clicked, this, [this, click = d.click] { (model_.*click)(); });
    }
    resize(176, 206);  // 2640 × 3090 twips
    connect(&model_, &InitSave::changed, this, &InitSaveWindow::refresh_view);
    change_my_language();
    refresh_view();
}

void InitSaveWindow::refresh_view() {
    for (QPushButton* b : {Command1, Command2, Command3, Command4})
        b->setEnabled(model_.buttons_enabled);
}

}  // namespace tavro
