#pragma once
// all_forms: the 40 windows of the workspace in meindex order. A window's position is its
// meindex; every one has must_fresh. Built once by the start-up.
#include <QMdiSubWindow>
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace tavro {

struct FormRef {
    QString name;
    QWidget* window = nullptr;     // the window's own widget
    QMdiSubWindow* sub = nullptr;  // its frame in the MDI area; null for a top-level window
    std::function<void(std::uint8_t)> set_meindex;
    std::function<void(bool)> set_must_fresh;

    // The widget that is shown and hidden: the frame, or the window itself.
    QWidget* frame() const { return sub ? static_cast<QWidget*>(sub) : window; }
};

class AllForms {
  public:
    static constexpr int count = 40;
    static const std::array<const char*, count> names;

    void add(FormRef f) { forms_.push_back(std::move(f)); }
    // Orders the windows by the name list and tells each its meindex and must_fresh.
    void build();
    int size() const { return static_cast<int>(forms_.size()); }
    const FormRef& operator[](int i) const { return forms_[static_cast<std::size_t>(i)]; }
    const FormRef* find(const QString& name) const;
    void mark_all_must_fresh() const;

  private:
    std::vector<FormRef> forms_;
};

}  // namespace tavro
