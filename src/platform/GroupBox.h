#pragma once
// A framed group of controls drawn as the forms place them: the caption stands at the top, its
// caption margin in from the frame's corner (so that a caption laid out over columns of the group,
// headings written into it with blanks, stands over those columns), and the frame's top line runs
// through the middle of the caption's line, so that controls placed from the group's top-left
// corner stand inside the frame.
#include <QGroupBox>
#include <QStyle>

class GroupBox : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int captionMargin READ CaptionMargin WRITE setCaptionMargin)
public:
    explicit GroupBox(QWidget* parent = nullptr);

    int CaptionMargin() const { return captionMargin_; }
    void setCaptionMargin(int margin);
    // Where the caption's text begins, in the box's coordinates.
    QRect CaptionRect() const;
    // The frame's outline, in the box's coordinates.
    QRect FrameRect() const;

private:
    QRect SubControl(QStyle::SubControl sub) const;

    int captionMargin_ = 12;
};
