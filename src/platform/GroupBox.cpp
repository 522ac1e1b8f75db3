#include "GroupBox.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>

namespace {

// Past the frame's rounded corner, as the common style sets a caption in from the edge.
constexpr int CornerIndent = 8;
constexpr qreal CornerRadius = 2;

// The window's style, with the caption of a group on the group's top edge, moved in by the
// group's margin, and the frame's top line through the caption's middle.
class CaptionOnTheFrame final : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
        const auto* box = qobject_cast<const GroupBox*>(widget);
        if (control != CC_GroupBox || !box)
            return rect;
        const int line = option->fontMetrics.height(); // the caption's line
        if (sub == SC_GroupBoxLabel) {
            rect.translate(CornerIndent + box->CaptionMargin(), 0);
            rect.setTop(0);
            rect.setHeight(line);
        } else if (sub == SC_GroupBoxFrame) {
            rect = option->rect;
            rect.setTop(line / 2);
        }
        return rect;
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !group || !qobject_cast<const GroupBox*>(widget)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
        painter->save();
        // The caption stands in a gap of the frame's top line.
        QRegion around(group->rect);
        if (!group->text.isEmpty())
            around -= caption;
        painter->setClipRegion(around);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(group->palette.window().color().darker(111));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(
            QRectF(subControlRect(control, option, SC_GroupBoxFrame, widget)).adjusted(0.5, 0.5, -0.5, -0.5),
            CornerRadius, CornerRadius);
        painter->restore();
        if (!group->text.isEmpty())
            proxy()->drawItemText(painter, caption, Qt::AlignLeft | Qt::AlignVCenter, group->palette,
                                  group->state & State_Enabled, group->text, QPalette::WindowText);
    }
};

} // namespace

GroupBox::GroupBox(QWidget* parent) : QGroupBox(parent)
{
    auto* style = new CaptionOnTheFrame;
    style->setParent(this);
    setStyle(style);
}

void GroupBox::setCaptionMargin(int margin)
{
    captionMargin_ = margin;
    update();
}

QRect GroupBox::SubControl(QStyle::SubControl sub) const
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_GroupBox, &option, sub, this);
}

QRect GroupBox::CaptionRect() const
{
    return SubControl(QStyle::SC_GroupBoxLabel);
}

QRect GroupBox::FrameRect() const
{
    return SubControl(QStyle::SC_GroupBoxFrame);
}
