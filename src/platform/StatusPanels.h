#pragma once
// A status bar of fixed panels, addressed by index like the window's status panels.
#include <QLabel>
#include <QStatusBar>
#include <vector>

class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent = nullptr);
    // Adds a panel; width < 0 makes it take the remaining room.
    void AddPanel(int width, Qt::Alignment align);
    void SetText(int panel, const QString& text) { panels_.at(panel)->setText(text); }
    QString Text(int panel) const { return panels_.at(panel)->text(); }
    int Count() const { return static_cast<int>(panels_.size()); }

private:
    std::vector<QLabel*> panels_;
};
