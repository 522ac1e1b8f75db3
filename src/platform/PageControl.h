#pragma once
// Pages with a tab each, every tab as wide as the form says, whatever its caption.
#include <QTabWidget>

class PageControl : public QTabWidget {
    Q_OBJECT
    Q_PROPERTY(int tabWidth READ TabWidth WRITE setTabWidth)
public:
    explicit PageControl(QWidget* parent = nullptr);

    int TabWidth() const;
    void setTabWidth(int width);
};
