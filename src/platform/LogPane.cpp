/*
 * The pane's lines live in lines_, and ShowLines brings the widget's text to them. Changed
 * schedules ShowLines once per event-loop turn, and shown_ records what the widget already holds,
 * so only the differing tail is rewritten.
 */
#include "LogPane.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

LogPane::LogPane(QWidget* parent) : QPlainTextEdit(parent), color_(Qt::darkBlue)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    viewport()->setCursor(Qt::ArrowCursor);
    ApplyColor();
    // Direct edits to the widget's text land in lines_; showing_ keeps ShowLines' own edits from
    // feeding back here.
    connect(this, &QPlainTextEdit::textChanged, this, &LogPane::TakeWidgetText);
}

void LogPane::SetColor(const QColor& color)
{
    color_ = color;
    Changed();
}

void LogPane::ApplyColor()
{
    if (shownColor_ == color_)
        return;
    shownColor_ = color_;
    QPalette p = palette();
    p.setColor(QPalette::Text, color_);
    setPalette(p);
}

void LogPane::Clear()
{
    lines_.clear();
    Changed();
}

void LogPane::Add(const QString& line)
{
    lines_ << line.split(QLatin1Char('\n')); // a line end in the text starts a line of its own
    Changed();
}

void LogPane::DropLastLine()
{
    if (lines_.isEmpty())
        return;
    lines_.removeLast();
    Changed();
}

void LogPane::Changed()
{
    // A hidden pane waits; showEvent shows the lines when it appears.
    if (showPending_ || !isVisible())
        return;
    showPending_ = true;
    QTimer::singleShot(0, this, &LogPane::ShowLines);
}

void LogPane::TakeWidgetText()
{
    if (showing_)
        return;
    lines_ = document()->isEmpty() ? QStringList() : toPlainText().split(QLatin1Char('\n'));
    shown_ = lines_;
}

void LogPane::ShowLines()
{
    showPending_ = false;
    ApplyColor();
    showing_ = true;
    qsizetype same = 0;
    // With a, b, c shown and a, b, x wanted, same is 2: the text after b is removed and x is
    // appended.
    while (same < shown_.size() && same < lines_.size() && shown_[same] == lines_[same])
        ++same;
    // Nothing in common, so the whole document goes.
    if (same == 0) {
        clear();
    } else if (same < shown_.size()) {
        // Removes from the end of the last matching block to the document's end, including the
        // line break before the first differing block.
        QTextCursor c(document()->findBlockByNumber(static_cast<int>(same - 1)));
        c.movePosition(QTextCursor::EndOfBlock);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    if (same < lines_.size())
        appendPlainText(lines_.sliced(same).join(QLatin1Char('\n')));
    shown_ = lines_;
    showing_ = false;
}

void LogPane::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    ShowLines();
}

void LogPane::mousePressEvent(QMouseEvent* event)
{
    QPlainTextEdit::mousePressEvent(event);
    emit mousePressed();
}
