#include "StatusPanels.h"

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

void StatusPanels::AddPanel(int width, Qt::Alignment align)
{
    auto* label = new QLabel(this);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    if (width >= 0) {
        label->setFixedWidth(width);
        addWidget(label);
    } else {
        addWidget(label, 1);
    }
    panels_.push_back(label);
}
