#pragma once
// A window of the workspace whose own content comes later: it has its name, its LangTag caption,
// meindex and must_fresh like every window of all_forms, and the few public members the menus set
// (show_reason of the dictionary browser, the tab in view of the transfer window).
#include <QWidget>
#include <cstdint>

namespace tavro {

class PlaceholderWindow : public QWidget {
    Q_OBJECT
  public:
    PlaceholderWindow(const QString& name, const QString& tag, QWidget* parent = nullptr);

    std::uint8_t meindex = 0;
    bool must_fresh = true;
    std::uint8_t show_reason = 0;  // ObjectDictionay: 0 browse
    int SSTab1_Tab = 0;            // imexport: 0 write to the drive, 1 read from it
};

}  // namespace tavro
