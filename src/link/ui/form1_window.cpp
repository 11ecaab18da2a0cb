/*
 * Builds the communication settings form and keeps it in step with a CommSettings model both ways:
 * widget edits go into the model's fields and button clicks call its actions, while the model's
 * changed signal and each language change redraw the widgets through refresh_view. The updating_
 * flag, raised for the whole of refresh_view, keeps the redraw's own widget signals from being
 * written back into the model. Captions come from each widget's Tag, a Chinese and an English half
 * split at the slash.
 */
#include "link/ui/form1_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "link/comm_settings.h"
#include "platform/fit_to_texts.h"
#include "platform/language.h"

namespace tavro {

Form1Window::Form1Window(CommSettings& model, QWidget* parent)
    : WorkspaceWidget("Form1", parent), model_(model) {
    setProperty("Tag", QString::fromUtf8("通信设置/Communication Settings"));
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    Combo1 = new QComboBox(this);
    Combo2 = new QComboBox(this);
    Text1 = new QLineEdit(this);
    Command1 = new QPushButton(this);
    Command2 = new QPushButton(this);
    Combo1->setObjectName("Combo1");
    Combo2->setObjectName("Combo2");
    Text1->setObjectName("Text1");
    Command1->setObjectName("Command1");
    Command2->setObjectName("Command2");
    Label1->setProperty("Tag", QString::fromUtf8("串口/COM"));
    Label2->setProperty("Tag", QString::fromUtf8("波特率/Baud"));
    Label3->setProperty("Tag", QString::fromUtf8("通信ID/COM ID"));
    Command2->setProperty("Tag", QString::fromUtf8("刷新/Refresh"));
    Command1->setProperty("Tag", QString::fromUtf8("打开/OPEN|关闭/CLOSE"));
    Combo1->setMinimumWidth(160);
    // As wide as the longest port name, which a USB adapter's stable name can make long.
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Command1->setMinimumHeight(48);
    Command2->setMinimumHeight(48);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Combo1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Combo2, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Text1, 2, 1);
    // Refresh spans rows 0 and 1 beside the port and baud lists; Open/Close starts at row 2 beside
    // the node id.
    grid->addWidget(Command2, 0, 2, 2, 1);
    grid->addWidget(Command1, 2, 2, 2, 1);

    connect(Command1, &QPushButton::clicked, this, [this] { model_.toggle_port(); });
    connect(Command2, &QPushButton::clicked, this, [this] { model_.refresh_ports(); });
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Combo1->clear() in refresh_view emits index -1; without the updating_ check that would
        // overwrite port_index before it is selected again.
        if (!updating_) model_.port_index = i;
    });
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!updating_) model_.baud_index = i;
    });
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!updating_) model_.node_text = t;
    });
    connect(&model_, &CommSettings::changed, this, &Form1Window::refresh_view);
    change_my_language();
    refresh_view();
}

void Form1Window::refresh_view() {
    updating_ = true;
    // The port list is rebuilt only when its length or any text differs, so an unchanged list
    // keeps its items, and the form is refitted because the combo widens to its longest name.
    if (Combo1->count() != model_.ports.size() || [&] {
            for (int i = 0; i < Combo1->count(); ++i)
                if (Combo1->itemText(i) != model_.ports[i]) return true;
            return false;
        }()) {
        Combo1->clear();
        Combo1->addItems(model_.ports);
        fit_to_texts(this, sizeHint());
    }
    Combo1->setCurrentIndex(model_.port_index);
    // The baud list is compared by its count only.
    if (Combo2->count() != model_.bauds.size()) {
        Combo2->clear();
        Combo2->addItems(model_.bauds);
    }
    Combo2->setCurrentIndex(model_.baud_index);
    // Written only when different, since setText also moves the cursor of a field being typed in.
    if (Text1->text() != model_.node_text) Text1->setText(model_.node_text);
    Command1->setText(model_.port_button_caption);
    Combo1->setEnabled(model_.selection_enabled);
    Combo2->setEnabled(model_.selection_enabled);
    Text1->setEnabled(model_.selection_enabled);
    Command2->setEnabled(model_.refresh_enabled);
    updating_ = false;
}

void Form1Window::keep_english_captions() {
    // With its Tag empty the Open/Close button keeps the caption the model gives it.
    Command1->setProperty("Tag", QString());
}

void Form1Window::change_my_language() {
    auto half = [](QWidget* w) {
        const QStringList parts = w->property("Tag").toString().split('/');
        // The Tag "串口/COM" gives "串口" for cur_lang 0 and "COM" for any other; a missing half comes
        // back empty.
        return parts.value(cur_lang == 0 ? 0 : 1);
    };
    setWindowTitle(half(this));
    for (QLabel* l : {Label1, Label2, Label3}) l->setText(half(l));
    Command2->setText(half(Command2));
    // The two-state button keeps its state: only the language of its caption changes.
    model_.show_port_state();
    refresh_view();
    // Refitted after the captions have changed their lengths.
    fit_to_texts(this, sizeHint());
}

}  // namespace tavro
