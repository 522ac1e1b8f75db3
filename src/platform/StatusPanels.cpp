#include "StatusPanels.h"

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

void StatusPanels::AddPanel(int width, Qt::Alignment align)
{
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText); // a port name is shown as it is, never as markup
    label->setAlignment(align | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    if (width >= 0) {
        // The given width, or the text's when this font needs more.
        label->setMinimumWidth(width);
        label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        addWidget(label);
    } else {
        addWidget(label, 1);
    }
    panels_.push_back(label);
}
