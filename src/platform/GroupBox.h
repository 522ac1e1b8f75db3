#pragma once
// A framed group of controls whose caption stands its caption margin in from the frame's corner,
// so that a caption laid out over columns of the group (headings written into it with blanks)
// stands over those columns.
#include <QGroupBox>

class GroupBox : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int captionMargin READ CaptionMargin WRITE setCaptionMargin)
public:
    explicit GroupBox(QWidget* parent = nullptr);

    int CaptionMargin() const { return captionMargin_; }
    void setCaptionMargin(int margin);
    // Where the caption's text begins, in the box's coordinates.
    QRect CaptionRect() const;

private:
    int captionMargin_ = 12;
};
