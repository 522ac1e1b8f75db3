/*
 * Gives every row the list's item height through a delegate that keeps the style's width and
 * replaces only the height.
 */
#include "ListBox.h"

#include <QStyledItemDelegate>

namespace {

class ItemOfHeight final : public QStyledItemDelegate {
public:
    explicit ItemOfHeight(ListBox* list) : QStyledItemDelegate(list), list_(list) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), list_->ItemHeight()};
    }

private:
    ListBox* list_;
};

} // namespace

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    // All rows share one height, so the view can measure a single item.
    setUniformItemSizes(true);
    setItemDelegate(new ItemOfHeight(this));
}

void ListBox::setItemHeight(int height)
{
    itemHeight_ = height;
    // Lays out existing rows again so they take the new height.
    doItemsLayout();
}
