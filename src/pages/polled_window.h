#pragma once
// What page polling needs of a window in a poll slot: whether it is shown, its Tag and Name (which
// decide its kind afresh on every tick), and by kind either its grid and must_fresh, or the
// PolledPage members that name its objects and take their values back.
//
//   PolledPage   Tag contains two backslashes in a row (Homing2, PosFlow, RS485)
//   tabbed page  Name "TPDOSet" or "RPDOSet": grid_in_view() is the grid of the tab in view
//   grid page    any other window
//
// Implemented by the page models and the setup windows; called by PagePolling inside the
// scheduler's tick, on the user-interface thread.
#include <QString>
#include <cstdint>

namespace tavro {

class PageGrid;

class PolledWindow {
  public:
    virtual ~PolledWindow() = default;

    // Shown (a minimised or covered window counts as shown).
    virtual bool Visible() const = 0;
    virtual QString Tag() const = 0;
    virtual QString Name() const = 0;

    // Grid and tabbed pages.
    virtual bool must_fresh() const { return false; }
    virtual void set_must_fresh(bool) {}
    virtual PageGrid* grid_in_view() { return nullptr; }

    // PolledPage: n entries, entry ix's ObjectKey and TypeCode, and its decoded value.
    virtual int get_ODS_Num() { return 0; }
    virtual std::int32_t get_ods(int /*ix*/) { return 0; }
    virtual std::uint8_t get_odtype(int /*ix*/) { return 0; }
    virtual void set_ods(double /*DATA*/, int /*ix*/) {}
};

enum class PageKind { polled_page, tabbed, grid };

inline PageKind page_kind(const PolledWindow& w) {
    if (w.Tag().contains(QStringLiteral("\\\\"))) return PageKind::polled_page;
    const QString name = w.Name();
    if (name == u"TPDOSet" || name == u"RPDOSet") return PageKind::tabbed;
    return PageKind::grid;
}

}  // namespace tavro
