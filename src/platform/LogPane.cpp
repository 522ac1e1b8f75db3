#include "LogPane.h"

#include <QTextBlock>
#include <QTextCursor>

LogPane::LogPane(QWidget* parent) : QPlainTextEdit(parent), color_(Qt::darkBlue)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    viewport()->setCursor(Qt::ArrowCursor);
    SetColor(color_);
}

void LogPane::SetColor(const QColor& color)
{
    color_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void LogPane::Clear()
{
    clear();
}

void LogPane::Add(const QString& line)
{
    appendPlainText(line);
}

void LogPane::DropLastLine()
{
    QTextDocument* doc = document();
    if (doc->isEmpty())
        return;
    QTextCursor c(doc->lastBlock());
    c.select(QTextCursor::BlockUnderCursor); // takes the newline before the block too
    c.removeSelectedText();
    if (doc->blockCount() == 1 && doc->lastBlock().text().isEmpty())
        clear();
}

QStringList LogPane::Lines() const
{
    if (document()->isEmpty())
        return {};
    return toPlainText().split(QLatin1Char('\n'));
}

void LogPane::mousePressEvent(QMouseEvent* event)
{
    QPlainTextEdit::mousePressEvent(event);
    emit mousePressed();
}
