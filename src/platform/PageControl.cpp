/*
 * Replaces the tab widget's bar with one whose tabs all take the stored width, when that width is
 * positive.
 */
#include "PageControl.h"

#include <QTabBar>

namespace {

class EvenTabs final : public QTabBar {
public:
    using QTabBar::QTabBar;
    int width = 0; // 0: each tab as wide as its caption needs

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        if (width > 0)
            size.setWidth(width);
        return size;
    }
    // The minimum follows the same width, so tabs are never squeezed below it.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};

} // namespace

PageControl::PageControl(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new EvenTabs(this));
}

int PageControl::TabWidth() const
{
    // The cast holds because the constructor installs an EvenTabs bar.
    return static_cast<const EvenTabs*>(tabBar())->width;
}

void PageControl::setTabWidth(int width)
{
    static_cast<EvenTabs*>(tabBar())->width = width;
    // The size hints have changed, so the bar is laid out and resized again.
    tabBar()->updateGeometry();
    tabBar()->adjustSize();
}
