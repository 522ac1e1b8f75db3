#include "GroupBox.h"

#include <QProxyStyle>
#include <QStyleOptionGroupBox>

namespace {

// Past the frame's rounded corner, as the common style sets a caption in from the edge.
constexpr int CornerIndent = 8;

// The window's style, with the caption of a group moved in by the group's margin.
class CaptionAtMargin final : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
        const auto* box = qobject_cast<const GroupBox*>(widget);
        if (control == CC_GroupBox && (sub == SC_GroupBoxLabel || sub == SC_GroupBoxCheckBox) && box)
            rect.translate(CornerIndent + box->CaptionMargin(), 0);
        return rect;
    }
};

} // namespace

GroupBox::GroupBox(QWidget* parent) : QGroupBox(parent)
{
    auto* style = new CaptionAtMargin;
    style->setParent(this);
    setStyle(style);
}

void GroupBox::setCaptionMargin(int margin)
{
    captionMargin_ = margin;
    update();
}

QRect GroupBox::CaptionRect() const
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
}
