#pragma once
// A read-only pane of text lines with one colour for all of them. The lines are kept here and
// shown by the widget one event-loop turn later, all changes of a turn at once, and by a hidden
// pane only when it is shown again: a request and its reply rewrite the log several times within
// one handler, often while the pane is hidden behind a job's pane, and laying the text out at
// each step would hold up the exchange. The colour likewise reaches the widget with the lines (a
// palette change spreads to every child widget). Text put into the widget directly (the form's
// initial lines) becomes the pane's lines.
#include <QColor>
#include <QPlainTextEdit>
#include <QStringList>

class LogPane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LogPane(QWidget* parent = nullptr);

    void SetColor(const QColor& color);
    QColor Color() const { return color_; }
    void Clear();
    void Add(const QString& line);
    void DropLastLine();
    QStringList Lines() const { return lines_; }

signals:
    void mousePressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Changed();
    void TakeWidgetText();
    // Brings the widget's text to the lines, rewriting only what differs from what it shows.
    void ShowLines();

    void ApplyColor();

    QColor color_;
    QColor shownColor_;
    QStringList lines_;
    QStringList shown_;
    bool showPending_ = false;
    bool showing_ = false;
};
