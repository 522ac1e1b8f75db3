#pragma once
// A read-only pane of text lines with one colour for all of them.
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
    QStringList Lines() const;

signals:
    void mousePressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor color_;
};
